// Washes the art towards one colour, for hit flashes, frost and things not yet unlocked. The alpha says how far.
uniform vec4 _FillColor = vec4(1.0, 1.0, 1.0, 1.0);

vec4 Shade() {
    vec4 art = MainTex(vUv);
    return vec4(mix(art.rgb, _FillColor.rgb * art.a, _FillColor.a), art.a) * vTint;
}
