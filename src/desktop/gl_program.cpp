/*
 * Builds an OpenGL ES program from a material shader: one fixed vertex stage, and a fragment stage
 * joined from a shared head, the shader's own source and one of two endings. The constructor
 * compiles, links, looks up uniform locations and assigns texture units in that order, since
 * locations exist only after a link. Compile errors are collected but not acted on until the link
 * check, which turns them into the thrown complaint.
 */
#include "desktop/gl_program.h"

#include <GLES3/gl3.h>

#include <array>
#include <string>

#include "base/error.h"

namespace tarnex {
namespace {

// The tint leaves here multiplied by its alpha, and accent.a lowers the alpha part alone. Colour
// (1, 0.5, 0) at alpha 0.5 with accent.a of 1 gives (0.5, 0.25, 0, 0), which a premultiplied blend
// adds to what lies beneath.
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
layout(location = 3) in vec4 accent;
layout(location = 4) in vec2 extra;
uniform mat3x2 uWorldToClip;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
out vec2 vUv, vMeshUv, vExtra, vWorld;
out vec4 vTint, vColor, vAccent;
void main() {
    gl_Position = vec4(uWorldToClip * vec3(position, 1.0), 0.0, 1.0);
    vUv = uv * _MainTex_ST.xy + _MainTex_ST.zw;
    vMeshUv = uv;
    vExtra = extra;
    vWorld = position;
    vColor = color * _Color;
    vTint = vec4(vColor.rgb, 1.0 - accent.a) * vColor.a;
    vAccent = accent;
}
)";

// The bias picks the larger of the two nearest mip levels, which keeps outlines crisp.
constexpr const char* kFragmentHead = R"(#version 300 es
precision highp float;
in vec2 vUv, vMeshUv, vExtra, vWorld;
in vec4 vTint, vColor, vAccent;
out vec4 fragment;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float uTime, uMaskCutoff;
uniform vec2 uScreenSize;
vec4 MainTex(vec2 uv) { return texture(_MainTex, uv, -0.5); }
vec4 Premultiplied(vec4 color) { return vec4(color.rgb * color.a, color.a); }
#line 1
)";

// The shader's source has to define Shade(). The leading newline keeps a closing line comment in
// that source from swallowing main.
constexpr const char* kPlainMain = "\nvoid main() { fragment = Shade(); }\n";
constexpr const char* kMaskMain = "\nvoid main() { fragment = Shade(); if (fragment.a < uMaskCutoff) discard; }\n";

/// Returns the compiler's complaint, which is empty on success.
std::string Attach(GLuint program, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    // Filled with zeros, so a successful compile returns an empty string; a longer log is cut to
    // fit.
    std::array<char, 2048> complaint{};
    if (!compiled) glGetShaderInfoLog(shader, complaint.size(), nullptr, complaint.data());
    // A stage that failed to compile is attached too, which makes the link fail and leads the
    // constructor to report it.
    glAttachShader(program, shader);
    // This only marks the shader; it lives on until the program it is attached to is deleted.
    glDeleteShader(shader);
    return complaint.data();
}

}  // namespace

GlProgram::GlProgram(const Shader& shader, bool forMask) : id(glCreateProgram()) {
    const std::string fragment = kFragmentHead + shader.Source() + (forMask ? kMaskMain : kPlainMain);
    std::string complaint =
        Attach(id, GL_VERTEX_SHADER, kVertexShader) + Attach(id, GL_FRAGMENT_SHADER, fragment.c_str());
    glLinkProgram(id);
    GLint linked = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::array<char, 2048> linkerComplaint{};
        glGetProgramInfoLog(id, linkerComplaint.size(), nullptr, linkerComplaint.data());
        // The destructor does not run for an object whose constructor throws, so the program is
        // freed here.
        glDeleteProgram(id);
        Fail(complaint.empty() ? linkerComplaint.data() : complaint);
    }

    worldToClip = glGetUniformLocation(id, "uWorldToClip");
    time = glGetUniformLocation(id, "uTime");
    screenSize = glGetUniformLocation(id, "uScreenSize");
    maskCutoff = glGetUniformLocation(id, "uMaskCutoff");

    // glUniform1i writes to the program in use, so this has to come before the texture units are
    // set.
    glUseProgram(id);
    int textureUnits = 0;
    for (const Shader::Uniform& uniform : shader.Uniforms()) {
        Binding binding{uniform, glGetUniformLocation(id, uniform.id.Name().c_str())};
        if (uniform.kind == Shader::Kind::Texture) {
            binding.placementLocation = glGetUniformLocation(id, (uniform.id.Name() + "_ST").c_str());
            binding.textureUnit = textureUnits++;
            glUniform1i(binding.location, binding.textureUnit);
        }
        // A texture is kept if the program uses either its sampler or its placement; OpenGL
        // ignores writes to the location of -1.
        if (binding.location >= 0 || binding.placementLocation >= 0) bindings.push_back(binding);
    }
}

GlProgram::~GlProgram() { glDeleteProgram(id); }

}  // namespace tarnex
