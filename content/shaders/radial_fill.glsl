// A clock face that empties clockwise from twelve as _Cutoff goes from 0 to _EmptyAt.
uniform float _Cutoff = 0.0;
uniform float _EmptyAt = 1.0;

vec4 Shade() {
    vec2 fromCentre = vExtra - 0.5;
    float turn = atan(-fromCentre.x, -fromCentre.y) / 6.2831853 + 0.5;
    float turnPerPixel = length(fwidth(vExtra)) / (8.0 * length(fromCentre) + 0.001);
    float edge = _Cutoff / _EmptyAt * (1.0 + turnPerPixel);
    return MainTex(vUv) * vTint * clamp((turn - edge) / turnPerPixel + 1.0, 0.0, 1.0);
}
