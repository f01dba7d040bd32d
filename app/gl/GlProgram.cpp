/*
 * Compiles a vertex and a fragment stage, links them, and sets uniforms by name. The constructor
 * either leaves a linked program or throws with the driver's log. Uniform locations are looked up
 * on first use and remembered, which holds because the program is linked only once. The setters
 * write to whichever program is current, so use() has to come before them.
 */
#include "app/gl/GlProgram.h"

#include <stdexcept>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

namespace vellorin {
namespace {

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one zero character, so an object without a log gives an empty string.
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    if (isProgram) glGetProgramInfoLog(object, length, nullptr, text.data());
    else glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

} // namespace

GlProgram::GlProgram(std::string name, std::string_view vertexSource, std::string_view fragmentSource,
                     std::string_view defines)
    : name_(std::move(name)), defines_(defines) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // Attached shaders are only marked here; GL frees them together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        // The log is read before the program is deleted, and the deletion is done here because a
        // throwing constructor never runs the destructor.
        const std::string log = infoLog(program_, true);
        glDeleteProgram(program_);
        throw std::runtime_error("shader program " + name_ + " does not link: " + log);
    }
}

GlProgram::~GlProgram() { glDeleteProgram(program_); }

GLuint GlProgram::compile(GLenum stage, std::string_view source) {
    const GLuint shader = glCreateShader(stage);
    // The #version line must stay first; the defines follow it.
    const std::size_t lineEnd = source.find('\n');
    // For a source starting "#version 330 core\n" the split is 18: those characters go first, then
    // the defines, then the rest.
    const std::size_t split = lineEnd == std::string_view::npos ? 0 : lineEnd + 1;
    const char* texts[3] = {source.data(), defines_.data(), source.data() + split};
    // Explicit lengths, because a string view need not end in a zero.
    const GLint lengths[3] = {static_cast<GLint>(split), static_cast<GLint>(defines_.size()),
                              static_cast<GLint>(source.size() - split)};
    glShaderSource(shader, 3, texts, lengths);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        const std::string log = infoLog(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error("shader program " + name_ + (stage == GL_VERTEX_SHADER ? ", vertex" : ", fragment") +
                                 " stage does not compile: " + log);
    }
    return shader;
}

// A name the program does not have gives -1, which is remembered too; GL ignores values set at -1.
GLint GlProgram::location(const std::string& uniform) {
    auto it = locations_.find(uniform);
    if (it == locations_.end()) it = locations_.emplace(uniform, glGetUniformLocation(program_, uniform.c_str())).first;
    return it->second;
}

void GlProgram::set(const std::string& uniform, const glm::vec2& value) { glUniform2fv(location(uniform), 1, glm::value_ptr(value)); }
void GlProgram::set(const std::string& uniform, const glm::vec3& value) { glUniform3fv(location(uniform), 1, glm::value_ptr(value)); }
void GlProgram::set(const std::string& uniform, const glm::vec4& value) { glUniform4fv(location(uniform), 1, glm::value_ptr(value)); }
// GL_FALSE means no transposing: glm stores matrices by column, as GL expects.
void GlProgram::set(const std::string& uniform, const glm::mat3& value) {
    glUniformMatrix3fv(location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}
void GlProgram::set(const std::string& uniform, const glm::mat4& value) {
    glUniformMatrix4fv(location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

} // namespace vellorin
