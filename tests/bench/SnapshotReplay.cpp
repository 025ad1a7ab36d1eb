/*
 * Reads one recorded frame of the game's renderer from a snapshot text file and draws it again
 * with plain OpenGL 3.3 core calls. Load walks the file line by line: a surface table gives
 * texture sizes, and the render log gives texture and blend changes and "push" lines, each
 * followed by its vertex lines. Every draw keeps the texture and blend in force when its push line
 * was read, plus the offset of its first vertex in one shared list. Prepare must follow Load on a
 * current GL context; DrawFrame then uploads all vertices at once and issues one draw per push.
 */
#include "tests/bench/SnapshotReplay.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <cstdio>
#include <cstring>

namespace mvbench
{

namespace
{

// The values stored in each draw's blend; the header's default of 2 for the current blend is
// kBlendNormal, and none of them is 0.
constexpr uint32_t kBlendNone = 1;
constexpr uint32_t kBlendNormal = 2;
constexpr uint32_t kBlendAdditive = 3;

// With scale = (2 / width, 2 / height), pixel x = 0 maps to -1 and x = width to +1, while y grows
// downwards from +1 at the top; in an 800-pixel window x = 400 lands at 0.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texcoord;
layout(location = 2) in vec4 colour;
uniform vec2 scale;
out vec2 uv;
out vec4 tint;
void main()
{
    gl_Position = vec4(position.x * scale.x - 1.0, 1.0 - position.y * scale.y, 0.0, 1.0);
    uv = texcoord;
    tint = colour;
}
)";

const char* const kFragmentShader = R"(#version 330 core
uniform sampler2D image;
in vec2 uv;
in vec4 tint;
out vec4 colour;
void main()
{
    colour = texture(image, uv) * tint;
}
)";

// The device's primitive kinds as GL modes; 0 for an unknown kind.
uint32_t ModeOf(const char* kind)
{
    static const struct
    {
        const char* name;
        uint32_t mode;
    } kKinds[] = {{"PointList", GL_POINTS},
                  {"LineList", GL_LINES},
                  {"LineStrip", GL_LINE_STRIP},
                  {"TriangleList", GL_TRIANGLES},
                  {"TriangleStrip", GL_TRIANGLE_STRIP},
                  {"RenderTriangleFan", GL_TRIANGLE_FAN}};
    for (const auto& entry : kKinds)
    {
        if (std::strcmp(kind, entry.name) == 0)
            return entry.mode;
    }
    return 0;
}

GLuint Compile(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    return compiled ? shader : 0;
}

} // namespace

CSnapshotReplay::~CSnapshotReplay()
{
    if (!m_Program)
        return;
    glDeleteTextures(GLsizei(m_Textures.size()), m_Textures.data());
    glDeleteTextures(1, &m_White);
    glDeleteBuffers(1, &m_Buffer);
    glDeleteVertexArrays(1, &m_Array);
    glDeleteProgram(m_Program);
}

bool CSnapshotReplay::Load(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
    {
        std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
        return false;
    }
    // The "  #," column header opens the surface table, a blank line closes it, and "Render log:"
    // switches to the log; header lines are skipped.
    enum
    {
        Header,
        Surfaces,
        Log
    } section = Header;
    char line[512];
    uint32_t kind = 0, count = 0;
    bool good = true;
    // The first line that fails to parse ends the loop, and Load then fails even if draws were
    // already read.
    while (good && std::fgets(line, sizeof(line), file))
    {
        if (section == Header && std::strncmp(line, "  #,", 4) == 0)
            section = Surfaces;
        else if (section == Surfaces && line[0] == '\n')
            section = Header;
        else if (std::strncmp(line, "Render log:", 11) == 0)
            section = Log;
        else if (section == Surfaces)
            good = ReadSurface(line);
        else if (section == Log)
            good = ReadLogLine(line, kind, count);
    }
    std::fclose(file);
    if (!good || m_Draws.empty())
    {
        std::fprintf(stderr, "replay: %s holds no frame to replay\n", path.c_str());
        return false;
    }
    return true;
}

bool CSnapshotReplay::ReadSurface(const char* line)
{
    int index = 0;
    SSize size;
    // Rows must be numbered 1, 2, 3 in order; row n is stored at n - 1, the index that a later
    // "texture change: #n" resolves to.
    if (std::sscanf(line, "%d, %d, %d,", &index, &size.width, &size.height) != 3 ||
        index != int(m_Surfaces.size()) + 1)
        return false;
    m_Surfaces.push_back(size);
    return true;
}

bool CSnapshotReplay::ReadLogLine(const char* line, uint32_t& kind, uint32_t& count)
{
    int index = 0;
    char name[32] = {};
    unsigned vertices = 0;
    // Tried in order: texture change, blend change, push, then any line holding "x=" as a vertex;
    // other log lines are accepted and ignored.
    if (std::sscanf(line, "texture change: #%d", &index) == 1)
    {
        if (index < 1 || index > int(m_Surfaces.size()))
            return false;
        m_Texture = index - 1;
        ++m_Changes;
    }
    else if (std::sscanf(line, "blend mode change: Blend%31s", name) == 1)
    {
        m_Blend = std::strcmp(name, "None") == 0       ? kBlendNone
                  : std::strcmp(name, "Additive") == 0 ? kBlendAdditive
                                                       : kBlendNormal;
        ++m_Changes;
    }
    else if (std::sscanf(line, "push a %31s with %u vertices:", name, &vertices) == 2)
    {
        // For "push a TriangleList with 6 vertices:" the draw is GL_TRIANGLES, starts at the
        // current end of the vertex list and takes the next 6 vertex lines; an unknown kind fails.
        kind = ModeOf(name);
        count = vertices;
        if (kind == 0)
            return false;
        // Texture -1, in force before any texture change, is drawn with the white texture.
        m_Draws.push_back(SDraw{kind, uint32_t(m_Vertices.size()), count, m_Texture, m_Blend});
    }
    else if (const char* at = std::strstr(line, "x="))
        return ReadVertex(at);
    return true;
}

bool CSnapshotReplay::ReadVertex(const char* text)
{
    SVertex vertex;
    int a = 0, r = 0, g = 0, b = 0;
    if (std::sscanf(text, "x=%f y=%f u=%f v=%f a=%d r=%d g=%d b=%d", &vertex.x, &vertex.y, &vertex.u,
                    &vertex.v, &a, &r, &g, &b) != 8 ||
        m_Draws.empty())
        return false;
    vertex.colour[0] = uint8_t(r);
    vertex.colour[1] = uint8_t(g);
    vertex.colour[2] = uint8_t(b);
    vertex.colour[3] = uint8_t(a);
    m_Vertices.push_back(vertex);
    // With first = 10 and count = 4 the list may grow to 14, so a fifteenth vertex fails; fewer
    // vertices than announced are not checked.
    return m_Vertices.size() <= size_t(m_Draws.back().first) + m_Draws.back().count;
}

bool CSnapshotReplay::Prepare(int width, int height)
{
    const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vertex || !fragment)
    {
        std::fprintf(stderr, "replay: the shaders do not compile\n");
        return false;
    }
    m_Program = glCreateProgram();
    glAttachShader(m_Program, vertex);
    glAttachShader(m_Program, fragment);
    glLinkProgram(m_Program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    glUseProgram(m_Program);
    glUniform2f(glGetUniformLocation(m_Program, "scale"), 2.0f / float(width), 2.0f / float(height));
    glUniform1i(glGetUniformLocation(m_Program, "image"), 0);
    glViewport(0, 0, width, height);
    glGenVertexArrays(1, &m_Array);
    glBindVertexArray(m_Array);
    glGenBuffers(1, &m_Buffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
    // SVertex holds four floats then four bytes, giving the offsets 0, 8 and 16 used below.
    const GLsizei stride = sizeof(SVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(4 * sizeof(float)));
    // Textures follow surface order, so a draw's zero-based texture index picks its surface's
    // texture.
    for (const SSize& size : m_Surfaces)
        m_Textures.push_back(MakeTexture(size));
    m_White = MakeTexture(SSize{1, 1});
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    return glGetError() == GL_NO_ERROR;
}

// A picture of the recorded size, half transparent in places as the game's are; a surface without
// a size (no texture) samples white.
uint32_t CSnapshotReplay::MakeTexture(const SSize& size) const
{
    const int width = size.width > 0 ? size.width : 1;
    const int height = size.height > 0 ? size.height : 1;
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 255);
    // For a sized surface only: red takes the low byte of i * 7, and alpha is 128 where the byte
    // offset is a multiple of 12, which is every third pixel.
    for (size_t i = 0; size.width > 0 && i < pixels.size(); i += 4)
    {
        pixels[i] = uint8_t(i * 7);
        pixels[i + 3] = uint8_t(i % 3 == 0 ? 128 : 255);
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return texture;
}

void CSnapshotReplay::ApplyBlend(uint32_t blend) const
{
    if (blend == kBlendNone)
    {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, blend == kBlendAdditive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
}

void CSnapshotReplay::DrawFrame()
{
    glClear(GL_COLOR_BUFFER_BIT);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_Vertices.size() * sizeof(SVertex)), m_Vertices.data(),
                 GL_STREAM_DRAW);
    // -2 and 0 match no draw, so the first draw always binds its texture and sets its blend; after
    // that, state changes only when a draw differs from the one before.
    int texture = -2;
    uint32_t blend = 0;
    for (const SDraw& draw : m_Draws)
    {
        if (draw.texture != texture)
        {
            texture = draw.texture;
            glBindTexture(GL_TEXTURE_2D, texture >= 0 ? m_Textures[size_t(texture)] : m_White);
        }
        if (draw.blend != blend)
        {
            blend = draw.blend;
            ApplyBlend(blend);
        }
        glDrawArrays(draw.mode, GLint(draw.first), GLsizei(draw.count));
    }
}

} // namespace mvbench
