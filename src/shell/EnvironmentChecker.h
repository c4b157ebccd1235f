#pragma once
// Before the login: does this computer have what the program needs? Each failing check
// adds a line to a list that the user sees, and the user decides whether to go on.
#include <QString>
#include <QStringList>

#include <memory>

// What the checks look at; tests script it.
class IEnvironmentProbe {
public:
    virtual ~IEnvironmentProbe() = default;
    virtual int screenWidth() const = 0;
    // The Qt SQL driver of the default database.
    virtual bool hasDatabaseDriver() const = 0;
    // The desktop's opener of documents and web pages (xdg-open).
    virtual bool hasDocumentOpener() const = 0;
    virtual int qtMajorVersion() const = 0;
};

// The probe of the running system.
class TSystemEnvironmentProbe final : public IEnvironmentProbe {
public:
    int screenWidth() const override;
    bool hasDatabaseDriver() const override;
    bool hasDocumentOpener() const override;
    int qtMajorVersion() const override;
};

class TEnvironmentChecker {
public:
    static TEnvironmentChecker& instance();
    TEnvironmentChecker();

    // Replaces the probe (nullptr: the running system's).
    void setProbe(std::unique_ptr<IEnvironmentProbe> probe);

    bool checkScreenWidth() const;
    bool checkDatabaseDriver() const;
    bool checkDocumentOpener() const;
    bool checkQtVersion() const;

    // The problem line of every failing check, in the order the checks run.
    QStringList problems() const;
    // True when the program may start: every check passed, or the user chose to go on.
    bool check() const;

    static const QString kScreenProblem;
    static const QString kDriverProblem;
    static const QString kOpenerProblem;
    static const QString kQtProblem;

private:
    std::unique_ptr<IEnvironmentProbe> m_probe;
};
