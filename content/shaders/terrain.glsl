// Destructible ground: the picture shows where the mask is solid, with a dark rim along every edge of the mask.
uniform sampler2D _AlphaTex;
uniform vec2 _AlphaScale = vec2(1.0, 1.0);
uniform vec2 _AlphaOffset;
uniform float _AlphaSharpness = 1.0;
uniform vec4 _OutlineColor = vec4(0.043, 0.063, 0.149, 1.0);
// In texels of the picture.
uniform float _OutlineWidth = 4.0;

float Mask(vec2 place) { return texture(_AlphaTex, place).a; }

vec4 Shade() {
    vec2 place = (vUv - _AlphaOffset) * _AlphaScale;
    vec2 reach = _OutlineWidth * _AlphaScale / vec2(textureSize(_MainTex, 0));
    float solid = clamp((Mask(place) - 0.5) * _AlphaSharpness + 0.5, 0.0, 1.0);
    float inner = min(min(Mask(place + vec2(reach.x, 0.0)), Mask(place - vec2(reach.x, 0.0))),
                      min(Mask(place + vec2(0.0, reach.y)), Mask(place - vec2(0.0, reach.y))));
    vec4 ground = MainTex(vUv);
    ground.rgb = mix(_OutlineColor.rgb * ground.a, ground.rgb, 1.0 - _OutlineColor.a * (1.0 - inner));
    return ground * vTint * solid;
}
