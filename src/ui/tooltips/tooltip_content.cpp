/*
 * Fills the views inside the tooltip bubble from the templates that say what to show. A caller
 * hands a view its template as the base TooltipTemplate; TooltipContentOf casts it to the kind the
 * view is made for and calls the Initialize defined here. A view is kept and filled again for
 * later tooltips, so it may still carry what the last one set.
 */
#include "ui/tooltips/tooltip_content.h"

#include "engine/canvas/ui_text.h"
#include "localization/localized_text_setter.h"

namespace tarnex {

TARNEX_REGISTER(TextTooltipTemplate);

void TextTooltipTemplate::Describe(Type<TextTooltipTemplate>& type) {
    type.Field<&TextTooltipTemplate::TextContent>("TextContent")
        .Field<&TextTooltipTemplate::PlaceholderId>("PlaceholderId")
        .Field<&TextTooltipTemplate::placeholderValue>("placeholderValue");
}

TARNEX_REGISTER(HeaderAndBodyTooltipTemplate);

void HeaderAndBodyTooltipTemplate::Describe(Type<HeaderAndBodyTooltipTemplate>& type) {
    type.Field<&HeaderAndBodyTooltipTemplate::headerTextColor>("headerTextColor")
        .Field<&HeaderAndBodyTooltipTemplate::headerTextContent>("headerTextContent")
        .Field<&HeaderAndBodyTooltipTemplate::bodyTextContent>("bodyTextContent");
}

TARNEX_REGISTER(TextTooltipContent);

void TextTooltipContent::Describe(Type<TextTooltipContent>& type) { type.Field<&TextTooltipContent::text>("text"); }

void TextTooltipContent::Initialize(TextTooltipTemplate& tooltip) {
    text->SetContentId(tooltip.TextContent);
    // Without a placeholder the value is ignored and the text stands as it is.
    if (tooltip.PlaceholderId) text->SetValue(tooltip.PlaceholderId, tooltip.placeholderValue);
}

TARNEX_REGISTER(HeaderAndBodyTooltipContent);

void HeaderAndBodyTooltipContent::Describe(Type<HeaderAndBodyTooltipContent>& type) {
    type.Field<&HeaderAndBodyTooltipContent::headerText>("headerText")
        .Field<&HeaderAndBodyTooltipContent::bodyText>("bodyText");
}

void HeaderAndBodyTooltipContent::Initialize(HeaderAndBodyTooltipTemplate& tooltip) {
    headerText->SetContentId(tooltip.HeaderTextContent());
    // Set on each fill, since the colour belongs to the template and the last header may have had
    // another.
    headerText->Text()->SetColor(tooltip.HeaderTextColor());
    bodyText->SetContentId(tooltip.BodyTextContent());
}

}  // namespace tarnex
