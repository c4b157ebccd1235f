#pragma once
// What the graphs' ask dialogs share: the captions of their four lists.
#include <QComboBox>
#include <QLabel>
#include <QStringList>

namespace quillory::test {

// The captions that name the provider, family member, benefits category and network
// category lists, in that order.
template <class Form>
QStringList listCaptions(Form& form)
{
    QStringList labels;
    for (QComboBox* list :
         {static_cast<QComboBox*>(form.listProviders()), static_cast<QComboBox*>(form.listFamilyMembers()),
          static_cast<QComboBox*>(form.listBenefitsCategory()), static_cast<QComboBox*>(form.listNetworkCategory())})
        for (QLabel* label : form.template findChildren<QLabel*>())
            if (label->buddy() == list)
                labels << label->text();
    return labels;
}

}  // namespace quillory::test
