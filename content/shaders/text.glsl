// Glyphs from a distance field. vExtra.x is the field's value at the edge to draw: 0.5 for the letter, less for its
// outline. vExtra.y is 1 where the letter itself is left out, so that a fading text doesn't show the outline beneath.

// The texels over which the field runs from 0 to 1: twice DistanceField::kSpreadTexels.
const float kRange = 32.0;

vec4 Shade() {
    vec2 texel = vUv * vec2(textureSize(_MainTex, 0));
    float texelsPerPixel = 0.5 * (length(dFdx(texel)) + length(dFdy(texel)));
    float pixels = kRange / max(texelsPerPixel, 0.001);
    float field = texture(_MainTex, vUv).r;

    // For tiny text the smoothing must not reach the rim of the field, or the glyph's box would show.
    float covered = clamp((field - vExtra.x) * max(pixels, 0.5 / vExtra.x) + 0.5, 0.0, 1.0);
    float hollow = clamp((field - 0.5) * pixels - 0.5, 0.0, 1.0) * vExtra.y;
    return vTint * (covered * (1.0 - hollow));
}
