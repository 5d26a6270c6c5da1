/*
 * Registers the product asset type and describes its catalog name, icon and disabled flag to the
 * reflection system.
 */
#include "metagame/shop/product_definition.h"

#include "engine/graphics/texture.h"

namespace tarnex {

TARNEX_REGISTER(ProductDefinition);

void ProductDefinition::Describe(Type<ProductDefinition>& type) {
    type.Field<&ProductDefinition::iapName>("iapName")
        .Field<&ProductDefinition::icon>("icon")
        .Field<&ProductDefinition::disabled>("disabled");
}

}  // namespace tarnex
