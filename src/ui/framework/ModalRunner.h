#pragma once
// How a modal dialog is run: the program runs it with exec(); tests install a runner of
// their own that drives the dialog and answers its result.
class QDialog;

class IModalRunner {
public:
    virtual ~IModalRunner() = default;
    // Runs the dialog modally and answers its modal result.
    virtual int run(QDialog& dialog) = 0;

    // The runner in force: the installed one, else the one that calls exec().
    static IModalRunner& current();
    // Installs a runner (not owned); nullptr puts the exec() runner back. Answers the
    // one installed before (nullptr for the exec() runner).
    static IModalRunner* install(IModalRunner* runner);
    // Centres the dialog on its owner's frame (windowplacement::centreOnOwner) and runs
    // it with the runner in force; the modal result.
    static int runCentred(QDialog& dialog);
};

// The program's runner: QDialog::exec().
class TExecModalRunner final : public IModalRunner {
public:
    int run(QDialog& dialog) override;
};
