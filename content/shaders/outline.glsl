// Draws a rim around the sprite, which needs a transparent margin of that width. With a transparent _Color only the
// rim is left.
uniform vec4 _OutlineColor = vec4(1.0, 1.0, 1.0, 1.0);
// In texels, at most 8: that is how far sprites lie apart in an atlas.
uniform float _OutlineWidth = 4.0;

vec4 Shade() {
    vec2 reach = _OutlineWidth / vec2(textureSize(_MainTex, 0));
    vec2 up = vec2(0.0, reach.y), rising = reach * vec2(0.866, 0.5), falling = reach * vec2(0.866, -0.5);
    float around = max(max(max(MainTex(vUv + up).a, MainTex(vUv - up).a),
                           max(MainTex(vUv + rising).a, MainTex(vUv - rising).a)),
                       max(MainTex(vUv + falling).a, MainTex(vUv - falling).a));
    vec4 art = MainTex(vUv);
    return art * vTint + Premultiplied(_OutlineColor) * max(around - art.a, 0.0);
}
