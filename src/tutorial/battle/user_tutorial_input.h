#pragma once

#include "foundation/zb_network_behaviour.h"

namespace tarnex {

class TutorialBase;

/// On each participant's user object: the dialog box reports through it how far the player has read.
class UserTutorialInput : public ZBNetworkBehaviour {
public:
    static void Describe(Type<UserTutorialInput>& type);

    // Client: each sends its command.
    void ClientNextDialog(int newId);
    void ClientDialogFullyShowing(int id);
    void ClientEndDialog();

    /// Server: the battle's script, once it has started. Empty in a battle without one.
    Ref<TutorialBase> ServerTutorialReference;

private:
    void CmdClientEndDialog();
    void CmdClientNextDialog(int newId);
    void CmdClientDialogFullyShowing(int id);
};

}  // namespace tarnex
