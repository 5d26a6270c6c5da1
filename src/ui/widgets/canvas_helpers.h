#pragma once

#include "engine/canvas/ui_graphic.h"
#include "events/serializable_event.h"
#include "foundation/zb_ui_behaviour.h"

namespace tarnex {

/// Scales its object once, by how wide the screen is.
class UIElementScaler : public Component {
public:
    static void Describe(Type<UIElementScaler>& type);

private:
    void OnStart() override;

    float minAspect = 4.0f / 3;
    float maxAspect = 16.0f / 9;
    float scaleAtMin = 1;
    float scaleAtMax = 1.1f;
};

/// Hands a value to a wired property once, by how wide the screen is.
class UIInterpolator : public ZBUIBehaviour {
public:
    static void Describe(Type<UIInterpolator>& type);

private:
    void OnStart() override;

    float minAspect = 4.0f / 3;
    float maxAspect = 16.0f / 9;
    float valueAtMin = 1;
    float valueAtMax = 1.1f;
    FloatEvent targetProperty;
};

/// Scales its object by the screen's height, so that it keeps its share of the screen.
class HandScaler : public ZBBehaviour {
public:
    static void Describe(Type<HandScaler>& type);

private:
    void OnStart() override;

    float scaleFactor = 1;
};

/// Lifts an element out of its canvas's order onto a place of its own.
class OverrideCanvasSorting : public ZBBehaviour {
public:
    static void Describe(Type<OverrideCanvasSorting>& type);

    int sortingOrder = 204;
    std::string sortingLayer = "UI";

private:
    void OnStart() override;
};

class EmptyImage : public HitArea {};

class TagDevelopmentOnly : public Component {};

/// Fills a container with active copies of an inactive child or of a template.
class PrefabInstantiator : public Component {
public:
    static void Describe(Type<PrefabInstantiator>& type);

    /// None when there is nothing to copy.
    template <class T>
    Ref<T> Instantiate() {
        if (!prefab) return nullptr;
        const Ref<T> component = MakeCopy()->template GetComponent<T>();
        ZBLog::Assert(component, "% has no %.", prefab->Name(), ShortTypeName(typeid(T)));
        return component;
    }
    template <class T>
    std::vector<Ref<T>> Instantiate(int count) {
        std::vector<Ref<T>> copies;
        for (int i = 0; i < count; ++i) copies.push_back(Instantiate<T>());
        return copies;
    }
    void DestroyInstances();

private:
    Ref<Object> MakeCopy();

    Ref<Object> prefab;
    /// Its own object, unless set.
    Ref<Object> container;
};

}  // namespace tarnex
