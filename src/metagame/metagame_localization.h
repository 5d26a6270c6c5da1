#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

class LocalizationManager;
class LocalizedTextSetter;
class PlaceholderId;

/// Lets any text show the player's name, level and the experience that the next level takes.
class MetagameLocalization : public ZBBehaviour {
public:
    static void Describe(Type<MetagameLocalization>& type);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void Unregister();

    static inline Ref<MetagameLocalization> instance;
    Ref<PlaceholderId> playerNameId;
    Ref<PlaceholderId> playerLevelId;
    Ref<PlaceholderId> playerNextLevelXpId;
    Ref<LocalizationManager> localization;
};

/// Fills a label with the player's own name, in the highlighted style.
class MetagamePlayerNameSetter : public ZBBehaviour {
public:
    static void Describe(Type<MetagamePlayerNameSetter>& type);

private:
    void OnStart() override;

    Ref<PlaceholderId> namePlaceholder;
    Ref<LocalizedTextSetter> nameText;
};

}  // namespace tarnex
