/*
 * Draws the engine's batches with OpenGL ES 3 and keeps the textures and programs that they need
 * on the graphics side. Draw waits for the last frame, uploads the vertices and indices, and then
 * goes through the batches once for the whole screen or once for each box given to DrawOnlyIn.
 * Programs and texture copies are made when a batch first asks for them, and are kept under the
 * address of their shader or texture until they are forgotten. A software rasteriser takes a
 * cheaper path: it draws into a lasting picture, which ShowPicture copies to the window, and may
 * hold textures at half size. EndFrame then sets the fence for the next wait.
 */
#include "desktop/gl_device.h"

#include <GLES3/gl3.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "base/log.h"
#include "desktop/gl_program.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/texture.h"
#include "engine/scene/engine.h"

namespace tarnex {
namespace {

/// A mask never takes in the wholly transparent pixels around its shape.
constexpr float kLeastMaskAlpha = 0.5f / 255;
/// On a screen at most this high, art that follows the screen's size is drawn at no more than three quarters of its
/// size, where half its texels read as well as all of them.
constexpr int kHalfDetailHeight = Screen::kDefaultHeight * 3 / 4;
/// A frame that the driver takes longer than this over is given up waiting for, in nanoseconds.
constexpr GLuint64 kLongestFrameWait = 1'000'000'000;

// With a buffer bound, OpenGL reads these pointer arguments as offsets into it.
const void* ByteOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Types other than float are normalised, so a colour byte of 255 reaches the shader as 1.0. The
// vertex array also records the buffer bound to GL_ARRAY_BUFFER at this moment, which must
// therefore be the vertex buffer.
void DescribeAttribute(GLuint location, GLint size, GLenum type, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, type, type != GL_FLOAT, sizeof(Vertex), ByteOffset(offset));
}

void Switch(GLenum capability, bool on) { (on ? glEnable : glDisable)(capability); }

// The source factor of one expects premultiplied colours. Multiply gives source times target plus
// target times one minus alpha: white at half alpha, stored as 0.5, leaves the target as it was,
// and so does a wholly transparent texel.
void UseBlend(BlendMode mode) {
    Switch(GL_BLEND, mode != BlendMode::Opaque);
    glBlendFunc(mode == BlendMode::Multiply ? GL_DST_COLOR : GL_ONE,
                mode == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
}

// Boxes that don't meet give a right below the left or a top below the bottom, which UseState
// turns into an empty scissor.
PixelBox Intersect(const PixelBox& a, const PixelBox& b) {
    return {std::max(a.left, b.left), std::max(a.bottom, b.bottom), std::min(a.right, b.right), std::min(a.top, b.top)};
}

/// Draws touch only the state's clip and `within`, where given.
void UseState(const DrawList::State& state, const DrawPass& pass, const PixelBox* within) {
    std::optional<PixelBox> scissor;
    if (within) scissor = *within;
    if (state.clip) {
        const Rect clip = pass.worldToClip.Around(*state.clip);
        // Turns a place in clip space, from -1 to 1, into a pixel edge: on a side of 1600, 0
        // becomes 800. Clamping first keeps a clip that reaches far off the screen within range.
        const auto pixel = [](float place, int side) {
            return static_cast<GLint>(std::lround((std::clamp(place, -1.0f, 1.0f) + 1) * 0.5f * side));
        };
        const PixelBox box{pixel(clip.x, Screen::Width()), pixel(clip.y, Screen::Height()),
                           pixel(clip.x + clip.width, Screen::Width()), pixel(clip.y + clip.height, Screen::Height())};
        scissor = within ? Intersect(box, *within) : box;
    }
    Switch(GL_SCISSOR_TEST, scissor.has_value());
    if (scissor) {
        // OpenGL refuses a negative size and would keep the former scissor, so an empty clip must
        // become a size of zero, which draws nothing.
        glScissor(scissor->left, scissor->bottom, std::max(scissor->right - scissor->left, 0),
                  std::max(scissor->top - scissor->bottom, 0));
    }

    const bool visible = state.maskOp == DrawList::MaskOp::Draw;
    // Batches that shape a mask write the stencil alone and leave the colours untouched.
    glColorMask(visible, visible, visible, visible);
    Switch(GL_STENCIL_TEST, state.maskDepth >= 0);
    glStencilFunc(GL_EQUAL, state.maskDepth, 0xff);
    // Only pixels whose stencil equals the batch's depth pass. A Raise at depth 1 turns 1 into 2,
    // and a second triangle of the batch over the same pixel then fails the test, so overlaps are
    // not counted twice.
    glStencilOp(GL_KEEP, GL_KEEP, visible ? GL_KEEP : state.maskOp == DrawList::MaskOp::Raise ? GL_INCR : GL_DECR);
}

void Allocate(const Texture::Layout& layout, bool blendMipLevels) {
    const bool alpha = layout.format == Texture::Format::Alpha;
    // Counts the levels that the size allows, as glTexStorage2D refuses more. A 4x4 texture that
    // asks for 5 gets 2 halvings, to 2x2 and 1x1, and so 3 levels with the full one.
    int halvings = 0;
    while (halvings < layout.mipLevels && std::max(layout.width, layout.height) >> (halvings + 1) > 0) ++halvings;
    glTexStorage2D(GL_TEXTURE_2D, 1 + halvings, alpha ? GL_R8 : GL_RGBA8, layout.width, layout.height);

    const GLint mipFilter = blendMipLevels ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, halvings > 0 ? mipFilter : GL_LINEAR);
    for (GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
        glTexParameteri(GL_TEXTURE_2D, axis, layout.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    }
    if (!alpha) return;
    // The one stored channel is read as all four, so the texture acts as premultiplied white with
    // that alpha.
    for (GLenum channel : {GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A}) {
        glTexParameteri(GL_TEXTURE_2D, channel, GL_RED);
    }
}

// Sends a part straight out of the whole texture's rows, using the row length to skip the rest of
// each. In a texture 10 wide, a part at x 3, y 2 starts at texel 23, which is byte 23 for Alpha
// and 92 for RGBA. The texels are dropped only after the upload has read them.
void Upload(const Texture& texture, const TexelRect& part) {
    const bool alpha = texture.GetLayout().format == Texture::Format::Alpha;
    const std::size_t first = (static_cast<std::size_t>(part.y) * texture.Width() + part.x) * (alpha ? 1 : 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, texture.Width());
    glTexSubImage2D(GL_TEXTURE_2D, 0, part.x, part.y, part.width, part.height, alpha ? GL_RED : GL_RGBA,
                    GL_UNSIGNED_BYTE, texture.Texels().data() + first);
    if (texture.GetLayout().mipLevels > 0) glGenerateMipmap(GL_TEXTURE_2D);
    texture.DropTexels();
}

/// The layout of `UploadHalved`, which keeps as many levels as are left above the smallest of `layout`.
Texture::Layout Halved(Texture::Layout layout) {
    // Rounding up keeps the last column of an odd size, so 5 becomes 3, and a side of 1 stays 1.
    layout.width = (layout.width + 1) / 2;
    layout.height = (layout.height + 1) / 2;
    layout.mipLevels = std::max(layout.mipLevels - 1, 0);
    return layout;
}

/// An RGBA texture at half its width and height, each texel the mean of those that it covers. Texels are premultiplied,
/// so the mean blends them as the screen would.
void UploadHalved(const Texture& texture) {
    const Texture::Layout layout = Halved(texture.GetLayout());
    const std::uint8_t* texels = texture.Texels().data();
    const int width = texture.Width(), height = texture.Height();
    std::vector<std::uint8_t> half(static_cast<std::size_t>(layout.width) * layout.height * 4);
    for (int y = 0; y < layout.height; ++y) {
        const std::uint8_t* below = texels + static_cast<std::size_t>(2 * y) * width * 4;
        // At an odd height the last row has no partner and is paired with itself: in a texture 5
        // high, row 2 of the half reads row 4 twice. Columns do the same below.
        const std::uint8_t* above = texels + static_cast<std::size_t>(std::min(2 * y + 1, height - 1)) * width * 4;
        std::uint8_t* out = half.data() + static_cast<std::size_t>(y) * layout.width * 4;
        for (int x = 0; x < layout.width; ++x) {
            const std::size_t left = static_cast<std::size_t>(2 * x) * 4;
            const std::size_t right = static_cast<std::size_t>(std::min(2 * x + 1, width - 1)) * 4;
            for (std::size_t channel = 0; channel < 4; ++channel) {
                const unsigned sum =
                    below[left + channel] + below[right + channel] + above[left + channel] + above[right + channel];
                // Adding 2 rounds to the nearest value instead of down: a sum of 7 gives 2, not 1.
                out[x * 4 + channel] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    // The row length is lasting state, so the one that Upload left must be replaced before these
    // narrower rows are read.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, layout.width);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, layout.width, layout.height, GL_RGBA, GL_UNSIGNED_BYTE, half.data());
    if (layout.mipLevels > 0) glGenerateMipmap(GL_TEXTURE_2D);
    texture.DropTexels();
}

// A batch's own properties win over its material's. Null means that neither has one, and UsePaint
// then falls back on the uniform's initial value.
const PropertyBlock::Property* FindProperty(const Paint& paint, PropertyId id) {
    const PropertyBlock::Property* found = paint.properties ? paint.properties->Find(id) : nullptr;
    return found || !paint.material ? found : paint.material->Find(id);
}

}  // namespace

GlDevice::GlDevice() {
    const std::string_view renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    softwareRasteriser = renderer.starts_with("llvmpipe") || renderer.starts_with("softpipe");

    glGenVertexArrays(1, &vertexArray);
    // The vertex array and both buffers stay bound from here on, and Draw relies on that when it
    // refills the buffers without binding them.
    glBindVertexArray(vertexArray);
    glGenBuffers(2, buffers.data());
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    DescribeAttribute(0, 2, GL_FLOAT, offsetof(Vertex, position));
    DescribeAttribute(1, 2, GL_FLOAT, offsetof(Vertex, uv));
    DescribeAttribute(2, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, color));
    DescribeAttribute(3, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, accent));
    DescribeAttribute(4, 2, GL_FLOAT, offsetof(Vertex, extra));
    glDisable(GL_DITHER);
    // Rows of one-byte texels are packed tightly, while the default alignment of 4 would expect
    // padding after a width such as 5.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    Allocate({.width = 1, .height = 1}, false);
    const Rgba8 texel{255, 255, 255, 255};
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &texel);
}

GlDevice::~GlDevice() {
    if (lastFrame) glDeleteSync(static_cast<GLsync>(lastFrame));
    if (picture) {
        glDeleteFramebuffers(1, &picture);
        glDeleteRenderbuffers(2, pictureStores.data());
    }
    for (const auto& [texture, copy] : textures) glDeleteTextures(1, &copy.name);
    glDeleteTextures(1, &white);
    glDeleteBuffers(2, buffers.data());
    glDeleteVertexArrays(1, &vertexArray);
}

void GlDevice::Draw(const DrawList& list, const DrawPass& pass) {
    WaitForLastFrame();
    UsePicture();
    glViewport(0, 0, Screen::Width(), Screen::Height());
    glBufferData(GL_ARRAY_BUFFER, std::ssize(std::as_bytes(list.Vertices())), list.Vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, std::ssize(std::as_bytes(list.Indices())), list.Indices().data(),
                 GL_STREAM_DRAW);
    // No boxes means the whole screen. The boxes stay in force for later draws until DrawOnlyIn
    // replaces them.
    if (drawOnly.empty()) DrawWithin(list, pass, nullptr);
    for (const PixelBox& box : drawOnly) DrawWithin(list, pass, &box);
}

void GlDevice::DrawWithin(const DrawList& list, const DrawPass& pass, const PixelBox* within) {
    // Clearing obeys the scissor and the colour mask, so what the last batch left of them must be
    // reset first.
    UseState({}, pass, within);
    GLbitfield toClear = 0;
    if (pass.clearColor) {
        glClearColor(pass.clearColor->r, pass.clearColor->g, pass.clearColor->b, 1);
        toClear |= GL_COLOR_BUFFER_BIT;
    }
    if (std::ranges::any_of(list.Batches(), [](const auto& batch) { return batch.state.maskDepth >= 0; })) {
        toClear |= GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;  // They share memory, and clear faster together.
    }
    glClear(toClear);
    for (const DrawList::Batch& batch : list.Batches()) {
        UseState(batch.state, pass, within);
        UsePaint(batch, pass);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       ByteOffset(batch.firstIndex * sizeof(std::uint32_t)));
    }
}

void GlDevice::DrawOnlyIn(std::span<const PixelBox> boxes) { drawOnly.assign(boxes.begin(), boxes.end()); }

// Gives a software rasteriser its framebuffer and leaves it bound; otherwise drawing goes to the
// window's own. A new size gives the stores new memory and loses the old picture, so the frame
// that follows has to be drawn whole.
void GlDevice::UsePicture() {
    if (!softwareRasteriser || (pictureWidth == Screen::Width() && pictureHeight == Screen::Height())) return;
    if (!picture) {
        glGenFramebuffers(1, &picture);
        glGenRenderbuffers(2, pictureStores.data());
    }
    pictureWidth = Screen::Width();
    pictureHeight = Screen::Height();
    glBindRenderbuffer(GL_RENDERBUFFER, pictureStores[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, pictureWidth, pictureHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, pictureStores[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, pictureWidth, pictureHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, picture);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, pictureStores[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, pictureStores[1]);
    Check(glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE, "could not make a picture to draw in");
}

void GlDevice::ShowPicture() {
    if (!picture) return;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The copy would otherwise be cut to the last batch's scissor.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, pictureWidth, pictureHeight, 0, 0, pictureWidth, pictureHeight, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    // UsePicture returns early while the size stays the same, so the next frame reaches the
    // picture only if it is bound again here.
    glBindFramebuffer(GL_FRAMEBUFFER, picture);
}

void GlDevice::UsePaint(const DrawList::Batch& batch, const DrawPass& pass) {
    const Paint& paint = batch.paint;
    const GlProgram& program = ProgramFor(batch);
    UseBlend(paint.material ? paint.material->blend : BlendMode::Normal);

    glUseProgram(program.id);
    const auto& [x, y, origin] = pass.worldToClip;
    const std::array<float, 6> matrix{x.x, x.y, y.x, y.y, origin.x, origin.y};
    glUniformMatrix3x2fv(program.worldToClip, 1, GL_FALSE, matrix.data());
    glUniform1f(program.time, pass.time);
    glUniform2f(program.screenSize, Screen::Size().x, Screen::Size().y);
    // A cutoff of 0 is raised to half a step of an 8-bit alpha, which lies between alpha 0 and the
    // next value, 1.
    glUniform1f(program.maskCutoff, std::max(batch.state.maskCutoff, kLeastMaskAlpha));

    for (const GlProgram::Binding& binding : program.bindings) {
        const PropertyBlock::Property* property = FindProperty(paint, binding.uniform.id);
        const Vec4 value = property ? property->value : binding.uniform.initial;
        switch (binding.uniform.kind) {
            case Shader::Kind::Float: glUniform1f(binding.location, value.x); break;
            case Shader::Kind::Vec2: glUniform2f(binding.location, value.x, value.y); break;
            case Shader::Kind::Vec4: glUniform4f(binding.location, value.x, value.y, value.z, value.w); break;
            case Shader::Kind::Texture:
                glUniform4f(binding.placementLocation, value.x, value.y, value.z, value.w);
                // Bind works on the active unit, so the unit is chosen first. On unit 0 the
                // paint's own texture goes before the property's; without either, Bind falls back
                // on white.
                glActiveTexture(GL_TEXTURE0 + binding.textureUnit);
                const bool isMain = binding.textureUnit == 0;
                Bind(isMain && paint.texture ? paint.texture : property ? property->texture.Get() : nullptr);
        }
    }
}

const GlProgram& GlDevice::ProgramFor(const DrawList::Batch& batch) {
    const Shader* shader = batch.paint.material ? batch.paint.material->GetShader().Get() : nullptr;
    return ProgramFor(shader ? *shader : Shader::Standard(), batch.state.maskOp != DrawList::MaskOp::Draw);
}

const GlProgram& GlDevice::ProgramFor(const Shader& shader, bool forMask) {
    // The flag is the index: 0 for the plain program, 1 for the mask's. A shader that fails keeps
    // the standard program in its place, so the error is logged once and not for each batch. If
    // the standard shader itself fails, the exception goes on to the caller.
    std::unique_ptr<GlProgram>& program = programs[&shader][forMask];
    if (!program) {
        try {
            program = std::make_unique<GlProgram>(shader, forMask);
        } catch (const Failure& failure) {
            EngineLog::Error("The shader " + shader.Name() + " does not compile: " + failure.what());
            program = std::make_unique<GlProgram>(Shader::Standard(), forMask);
        }
    }
    return *program;
}

// Binds the copy of a texture, first making it or bringing it up to date. A missing or empty
// texture becomes the single white texel.
void GlDevice::Bind(const Texture* texture) {
    if (!texture || texture->Width() == 0 || texture->Height() == 0) {
        glBindTexture(GL_TEXTURE_2D, white);
        return;
    }
    const auto [entry, added] = textures.try_emplace(texture);
    Copy& copy = entry->second;
    // A copy kept at half its texels is made again in full once the screen has grown to show them.
    const bool grown = !added && copy.halved && Screen::Height() > kHalfDetailHeight;
    if (grown) {
        // Storage from glTexStorage2D can't change its size, so a larger copy needs a new name.
        glDeleteTextures(1, &copy.name);
        copy = {};
    }
    const bool isNew = added || grown;
    if (isNew) glGenTextures(1, &copy.name);
    copy.lastDrawn = Time::FrameCount();
    glBindTexture(GL_TEXTURE_2D, copy.name);
    const TexelRect changes = texture->TakeChanges();
    if (isNew) {
        const Texture::Layout& layout = texture->GetLayout();
        // A software rasteriser keeps every texel in the main memory, and the small screen that it usually draws can't
        // show them all.
        copy.halved = softwareRasteriser && layout.followsScreen && layout.format == Texture::Format::Rgba &&
                      Screen::Height() <= kHalfDetailHeight;
        // Blending two levels doubles the cost of a pixel, which only a processor notices.
        Allocate(copy.halved ? Halved(layout) : layout, !softwareRasteriser);
        decodedTexels = true;
    }
    // A halved copy is made again whole for any change, as UploadHalved takes no part; a full copy
    // takes just the changed rectangle.
    if (copy.halved && (isNew || !changes.Empty())) {
        UploadHalved(*texture);
    } else if (isNew) {
        Upload(*texture, {0, 0, texture->Width(), texture->Height()});
    } else if (!changes.Empty()) {
        Upload(*texture, changes);
    }
}

// Reads the framebuffer that is bound, bottom row first. For the window's own that must come
// before the swap, which leaves its content undefined.
Bitmap GlDevice::ReadPixels() {
    Bitmap bitmap(Screen::Width(), Screen::Height());
    glReadPixels(0, 0, bitmap.width, bitmap.height, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.bytes.data());
    return bitmap;
}

// A uniform that a program doesn't use has the location -1, so a batch counts as animated when its
// program reads the time. Asking may compile the program.
bool GlDevice::Animates(const DrawList::Batch& batch) { return ProgramFor(batch).time >= 0; }

void GlDevice::EndFrame() {
#ifdef __GLIBC__
    // A page's texels are decoded into one large block, whose freeing raises the allocator's thresholds for handing
    // memory back, so that the blocks of later pages stay in the heap once freed.
    if (std::exchange(decodedTexels, false)) malloc_trim(0);
#endif
    // A fence is still here if no Draw has waited on it since the last frame.
    if (lastFrame) glDeleteSync(static_cast<GLsync>(lastFrame));
    lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void GlDevice::WaitForLastFrame() {
    if (!lastFrame) return;
    // Clearing the field lets further draws of the same frame go on without waiting. The flush
    // makes sure that the fence reaches the driver, or the wait could run to its limit; after that
    // limit drawing goes on regardless.
    const auto fence = static_cast<GLsync>(std::exchange(lastFrame, nullptr));
    glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kLongestFrameWait);
    glDeleteSync(fence);
}

// Must come before the texture's memory is reused, or a new texture at the same address would find
// the old copy. A texture that was never bound has no entry and is passed over.
void GlDevice::Forget(const Texture& texture) {
    if (const auto entry = textures.extract(&texture)) glDeleteTextures(1, &entry.mapped().name);
}

// A copy drawn in firstFrame itself is kept. The test reads the layout through the key, so each
// texture in the map must still be alive, which depends on Forget being called for those that go.
void GlDevice::ForgetUnused(std::int64_t firstFrame) {
    std::erase_if(textures, [&](const auto& entry) {
        // Interface art is shared by the scenes' interfaces and small where memory is short, and making it again is
        // what would slow the first frame of the scene that comes back to it.
        if (entry.second.lastDrawn >= firstFrame || entry.first->GetLayout().followsScreen) return false;
        glDeleteTextures(1, &entry.second.name);
        return true;
    });
}

// Drops the plain program and the mask's together; the next batch with the shader makes what it
// needs again.
void GlDevice::Forget(const Shader& shader) { programs.erase(&shader); }

}  // namespace tarnex
