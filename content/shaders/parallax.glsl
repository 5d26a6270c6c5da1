// A backdrop of three pictures that slide and scale apart. _MainTex is the farthest; all three must be set.
uniform sampler2D _MiddleTex;
uniform sampler2D _NearTex;
uniform vec4 _MiddleTex_ST;
uniform vec4 _NearTex_ST;

vec4 Shade() {
    vec4 middle = texture(_MiddleTex, vMeshUv * _MiddleTex_ST.xy + _MiddleTex_ST.zw);
    vec4 near = texture(_NearTex, vMeshUv * _NearTex_ST.xy + _NearTex_ST.zw);
    return (near + (middle + MainTex(vUv) * (1.0 - middle.a)) * (1.0 - near.a)) * vTint;
}
