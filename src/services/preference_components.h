#pragma once

#include "services/game_configuration.h"

namespace tarnex {

/// Steps a setting to its next option, and from the last to the first.
class RotateSettings final : public ZBBehaviour {
public:
    static void Describe(Type<RotateSettings>& type);

    [[nodiscard]] const Ref<tarnex::Setting>& Setting() const { return setting; }
    void Next();

private:
    Ref<GameConfiguration> gameConfig;
    Ref<tarnex::Setting> setting;
};

class PlayerPrefsKeyCheck final : public ZBBehaviour {
public:
    static void Describe(Type<PlayerPrefsKeyCheck>& type);

    void Check();

private:
    std::string key;
    WiredEvent<> onHas;
    WiredEvent<> onDoesntHave;
};

class PlayerPrefsSetter final : public ZBBehaviour {
public:
    static void Describe(Type<PlayerPrefsSetter>& type);

    void Insert(std::string value);
    void Insert(int value);
    void Insert(float value);

private:
    std::string key;
};

/// Opens `url`, or the address that a command-line option gives in its place.
class URLOpener final : public ZBBehaviour {
public:
    static void Describe(Type<URLOpener>& type);

    [[nodiscard]] std::string Url() const;
    void OpenUrl();

private:
    std::string url;
    std::string option;
};

}  // namespace tarnex
