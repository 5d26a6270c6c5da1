/*
 * Registers a loading task and a loading process with the type system and binds their fields to
 * names. The private fields have only getters, so these bindings are how they come to differ from
 * their defaults.
 */
#include "ui/overlays/loading_process_data.h"

namespace tarnex {

TARNEX_REGISTER(LoadingTaskId);
TARNEX_REGISTER(LoadingProcessData);

void LoadingTaskId::Describe(Type<LoadingTaskId>& type) {
    type.Field<&LoadingTaskId::loadingBarContent>("loadingBarContent");
}

void LoadingProcessData::Describe(Type<LoadingProcessData>& type) {
    type.Field<&LoadingProcessData::showLoadingBar>("showLoadingBar")
        .Field<&LoadingProcessData::tasks>("tasks")
        .Field<&LoadingProcessData::titleOverride>("titleOverride")
        .Field<&LoadingProcessData::ShowCancelButton>("ShowCancelButton")
        .Field<&LoadingProcessData::ShowPlanet>("ShowPlanet")
        .Field<&LoadingProcessData::LoadingContext>("LoadingContext");
}

}  // namespace tarnex
