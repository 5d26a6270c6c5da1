// Something being built: solid below the scan line and a striped hologram above it.
// The height of the line: 0 is the bottom of the screen and 1 the top.
uniform float _OverlayRatio = 0.0;
uniform vec4 _OverlayColor = vec4(0.25, 0.85, 1.0, 0.7);

vec4 Shade() {
    vec4 art = MainTex(vUv) * vTint;
    float height = gl_FragCoord.y / uScreenSize.y;
    float above = height - _OverlayRatio;
    float stripes = 0.7 + 0.6 * abs(fract(height * 160.0 - uTime * 2.0) - 0.5);
    float light = 0.4 * art.a + dot(art.rgb, vec3(0.3, 0.5, 0.2));
    vec4 hologram = vec4(_OverlayColor.rgb * light, 0.6 * art.a) * _OverlayColor.a * stripes;
    float line = max(0.0, 1.0 - abs(above) * 140.0);
    return mix(art, hologram, step(0.0, above)) + vec4(_OverlayColor.rgb + 0.5, 0.0) * line * art.a;
}
