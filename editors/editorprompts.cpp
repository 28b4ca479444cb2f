/*
 * Shows the editors' two warning boxes through the shared Prompter. Neither function touches the
 * link: checkField guards a value before it is used, and showWriteFailed reports a write that has
 * already failed.
 */
#include "editorprompts.h"

#include "blockwriter.h"
#include "common/prompter.h"
#include "editorkit.h"

namespace EditorPrompts {

bool checkField(QWidget *parent, const QString &fieldLabel, const QString &text)
{
    if (!EditorKit::fieldHasControlCharacter(text))
        return true;
    Prompter::instance().warning(parent, EditorKit::invalidInputTitle(),
                                 EditorKit::invalidInputText(fieldLabel));
    return false;
}

void showWriteFailed(QWidget *parent, const BlockWriteResult &result)
{
    Prompter::instance().warning(parent, writeFailedTitle(), writeFailedText(result.error));
}

} // namespace EditorPrompts
