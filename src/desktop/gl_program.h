#pragma once

#include <vector>

#include "engine/graphics/material.h"

namespace tarnex {

/// A `Shader` compiled for OpenGL ES 3, with the places of its uniforms. A location of -1 is a uniform not in use.
class GlProgram {
public:
    struct Binding {
        Shader::Uniform uniform;
        int location = -1;
        /// Of a texture's scale and offset, `NAME_ST`.
        int placementLocation = -1;
        int textureUnit = 0;
    };

    /// A program `forMask` discards the pixels below the cutoff. Throws with the compiler's complaint.
    GlProgram(const Shader& shader, bool forMask);
    GlProgram(const GlProgram&) = delete;
    ~GlProgram();

    unsigned id = 0;
    std::vector<Binding> bindings;
    int worldToClip = -1;
    int time = -1;
    int screenSize = -1;
    int maskCutoff = -1;
};

}  // namespace tarnex
