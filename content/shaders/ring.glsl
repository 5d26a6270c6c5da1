// The rim of the circle that fits the sprite, of the same width at any scale. The sprite's pixels are not used.
uniform vec4 _OutlineColor = vec4(1.0, 1.0, 1.0, 1.0);
// In pixels of a screen 1080 high.
uniform float _OutlineWidth = 3.0;
// How many dashes go round; 0 for a solid line.
uniform float _Dashes = 0.0;

vec4 Shade() {
    vec2 fromCentre = vExtra - 0.5;
    float inside = (0.5 - length(fromCentre)) / length(dFdx(vExtra));
    float rim = clamp(min(inside, _OutlineWidth * uScreenSize.y / 1080.0 + 1.0 - inside), 0.0, 1.0);
    float dash = clamp(sin(atan(fromCentre.y, fromCentre.x) * _Dashes) * 4.0 + 2.0, 0.0, 1.0);
    return Premultiplied(_OutlineColor) * rim * dash * vTint;
}
