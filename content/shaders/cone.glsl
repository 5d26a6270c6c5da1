// For a sprite mask: alpha falls from 1 along the x axis to 0 opposite it, so that an alpha cutoff of 1 - angle / 360
// leaves a cone of that angle. The sprite's pixels are not used.
vec4 Shade() {
    vec2 fromCentre = vExtra - 0.5;
    return vec4(1.0 - abs(atan(fromCentre.y, fromCentre.x)) / 3.1415927);
}
