/*
 * Carries a client's dialog progress to the server: each Client method sends its command, and the
 * command's handler passes the report on to the battle's script.
 */
#include "tutorial/battle/user_tutorial_input.h"

#include "tutorial/battle/tutorial_base.h"

namespace tarnex {

TARNEX_REGISTER(UserTutorialInput);

void UserTutorialInput::Describe(Type<UserTutorialInput>& type) {
    Networked(type)
        .Command<&UserTutorialInput::CmdClientEndDialog>("CmdClientEndDialog", static_cast<std::uint32_t>(-704603369))
        .Command<&UserTutorialInput::CmdClientNextDialog>("CmdClientNextDialog", 340450183u)
        .Command<&UserTutorialInput::CmdClientDialogFullyShowing>("CmdClientDialogFullyShowing",
                                                                  static_cast<std::uint32_t>(-415853713));
}

// The dialog box passes the line's own Id here, not its index in the list.
void UserTutorialInput::ClientNextDialog(int newId) { Send<&UserTutorialInput::CmdClientNextDialog>(newId); }
void UserTutorialInput::ClientDialogFullyShowing(int id) { Send<&UserTutorialInput::CmdClientDialogFullyShowing>(id); }
void UserTutorialInput::ClientEndDialog() { Send<&UserTutorialInput::CmdClientEndDialog>(); }

void UserTutorialInput::CmdClientEndDialog() {
    // Here and in the two handlers below, a report that arrives while the reference is empty is
    // dropped, not kept for a script that starts later.
    if (ServerTutorialReference) ServerTutorialReference->OnPlayerFinishedDialog();
}
void UserTutorialInput::CmdClientNextDialog(int newId) {
    if (ServerTutorialReference) ServerTutorialReference->OnPlayerNextDialog(newId);
}
void UserTutorialInput::CmdClientDialogFullyShowing(int id) {
    if (ServerTutorialReference) ServerTutorialReference->OnPlayerDialogFullyShowing(id);
}

}  // namespace tarnex
