/*
 * Builds an offscreen colour target on top of Texture: the base class makes the colour texture,
 * and this code attaches it and a depth renderbuffer to a framebuffer. Create overwrites the
 * stored GL names, so a target that already exists must pass through Release first, which is the
 * order Resize follows.
 */
#include "engine/resources/RenderedTexture.h"

#include "engine/core/Console.h"
#include "engine/resources/GLContext.h"

#include <GL/glew.h>
#include <algorithm>

namespace Engine
{

namespace
{
constexpr float TransparentBlack[4] = {0.0f, 0.0f, 0.0f, 0.0f};
}

RenderedTexture::~RenderedTexture()
{
    Release();
}

void RenderedTexture::Create(int pixelWidth, int pixelHeight)
{
    // A minimised or not yet sized window must not make a framebuffer without pixels.
    pixelWidth = std::max(pixelWidth, 1);
    pixelHeight = std::max(pixelHeight, 1);
    // Null pixels allocate storage without uploading an image; the contents come from later
    // drawing.
    CreateGLTexture(pixelWidth, pixelHeight, nullptr, TransparentBlack);
    if (!GLContext::Available())
        return;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    // The depth storage takes the same clamped size as the colour texture, so both attachments
    // cover the same pixels.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT, pixelWidth, pixelHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    glFramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, glName, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Console::Out() << "TEXTURE'S FRAMEBUFFER IS ON FIRE, SEND HELP PLS\n";
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderedTexture::Resize(int pixelWidth, int pixelHeight)
{
    // A zero name means there is no GL texture to replace, so nothing is created here.
    if (glName == 0)
        return;
    Release();
    Create(pixelWidth, pixelHeight);
}

void RenderedTexture::BindFramebuffer() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void RenderedTexture::Release()
{
    if (GLContext::Available())
    {
        if (framebuffer != 0)
            glDeleteFramebuffers(1, &framebuffer);
        if (depthBuffer != 0)
            glDeleteRenderbuffers(1, &depthBuffer);
    }
    // Zeroed names make a repeated Release harmless, including the base destructor's own
    // DeleteGLTexture call.
    framebuffer = 0;
    depthBuffer = 0;
    DeleteGLTexture();
}

} // namespace Engine
