#pragma once

#include <string>

#include "battle/match/info_stats.h"

namespace tarnex {

class AnalyzerException : public Failure {
public:
    AnalyzerException(const Component& analyzer, std::string_view reason);
};

/// What every `Analyzer` does, whatever it observes.
class AnalyzerBase : public ZBBehaviour {
protected:
    /// Runs once the object's owner and kind are known; only on the server, in a game mode with analytics.
    virtual void Setup() = 0;

    void OnCreate() override;

    Ref<InfoStats> Stats;
    /// The owner's backend id, and the object's kind. Each is empty on an object that has none.
    std::string PlayerID;
    std::string EntityID;

private:
    [[nodiscard]] virtual bool FindSubject() = 0;
    void DependencyMet();

    int dependencies = 0;
};

/// The base of the components that gather the server's battle statistics from a `T` on their object.
template <class T>
class Analyzer : public AnalyzerBase {
protected:
    Ref<T> Subject;

private:
    bool FindSubject() final {
        Subject = GetComponent<T>();
        return static_cast<bool>(Subject);
    }
};

}  // namespace tarnex
