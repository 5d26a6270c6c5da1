// A decal that shows only where the map's ground is solid.
uniform sampler2D _AlphaTex;
// The lower left corner and the size of that mask in the world.
uniform vec4 _GroundArea;

vec4 Shade() {
    vec2 place = (vWorld - _GroundArea.xy) / max(_GroundArea.zw, 0.001);
    float inside = place == clamp(place, 0.0, 1.0) ? 1.0 : 0.0;
    return MainTex(vUv) * vTint * inside * smoothstep(0.5, 1.0, texture(_AlphaTex, place).a);
}
