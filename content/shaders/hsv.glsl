// Reads the tint as hue shift, saturation and value: (0, 0.5, 0.5) leaves the art as it is, (0, 0, 0.5) makes it grey.
vec4 Shade() {
    vec4 art = MainTex(vUv);
    vec3 grey = vec3(dot(art.rgb, vec3(0.299, 0.587, 0.114)));
    vec3 chroma = art.rgb - grey;
    // Hue is an angle about the grey axis of the colour cube.
    float hue = vColor.r * 6.2831853;
    vec3 axis = vec3(0.57735);
    vec3 along = axis * dot(axis, chroma);
    chroma = along + (chroma - along) * cos(hue) + cross(axis, chroma) * sin(hue);
    vec3 color = (grey + chroma * vColor.g * 2.0) * vColor.b * 2.0;
    return vec4(clamp(color, 0.0, art.a), art.a) * vColor.a;
}
