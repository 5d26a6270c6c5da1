#pragma once

#include "foundation/zb_ui_behaviour.h"
#include "localization/localization_ids.h"

namespace tarnex {

class LocalizedTextSetter;

/// What a tooltip says. Each kind has a view of its own in the bubble.
class TooltipTemplate : public ZBScriptableObject {
public:
    /// A copy to change before showing it. All copies of one template count as the same tooltip.
    template <class T>
    [[nodiscard]] static Ref<T> Clone(const Ref<T>& source) {
        Ref<T> copy = Assets::Clone(source);
        copy->SetName(source->Name() + "(Clone)");
        return copy;
    }

protected:
    TooltipTemplate() = default;
};

class TextTooltipTemplate : public TooltipTemplate {
public:
    static void Describe(Type<TextTooltipTemplate>& type);

    Ref<ContentId> TextContent;
    /// Optional: it shows `placeholderValue`.
    Ref<tarnex::PlaceholderId> PlaceholderId;
    float placeholderValue = 0;
};

class HeaderAndBodyTooltipTemplate : public TooltipTemplate {
public:
    static void Describe(Type<HeaderAndBodyTooltipTemplate>& type);

    [[nodiscard]] Color HeaderTextColor() const { return headerTextColor; }
    [[nodiscard]] const Ref<ContentId>& HeaderTextContent() const { return headerTextContent; }
    [[nodiscard]] const Ref<ContentId>& BodyTextContent() const { return bodyTextContent; }

private:
    Color headerTextColor = Color::Black();
    Ref<ContentId> headerTextContent;
    Ref<ContentId> bodyTextContent;
};

/// A view inside the bubble.
class TooltipContent : public ZBUIBehaviour {
public:
    virtual void Initialize(TooltipTemplate& tooltip) = 0;
    /// The kind of template that it shows.
    [[nodiscard]] virtual const std::type_info& GetGenericType() const = 0;
};

template <class T>
class TooltipContentOf : public TooltipContent {
public:
    void Initialize(TooltipTemplate& tooltip) final { Initialize(dynamic_cast<T&>(tooltip)); }
    [[nodiscard]] const std::type_info& GetGenericType() const final { return typeid(T); }

protected:
    virtual void Initialize(T& tooltip) = 0;
};

class TextTooltipContent : public TooltipContentOf<TextTooltipTemplate> {
public:
    static void Describe(Type<TextTooltipContent>& type);

private:
    void Initialize(TextTooltipTemplate& tooltip) override;

    Ref<LocalizedTextSetter> text;
};

class HeaderAndBodyTooltipContent : public TooltipContentOf<HeaderAndBodyTooltipTemplate> {
public:
    static void Describe(Type<HeaderAndBodyTooltipContent>& type);

private:
    void Initialize(HeaderAndBodyTooltipTemplate& tooltip) override;

    Ref<LocalizedTextSetter> headerText;
    Ref<LocalizedTextSetter> bodyText;
};

}  // namespace tarnex
