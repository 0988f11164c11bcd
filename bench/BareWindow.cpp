// The baseline the window bench compares the game with: a bare SDL2 + OpenGL 3.3 program that
// opens the same window, then clears and draws one textured quad over the whole window a frame. Nothing of
// the game is linked, so its figures are what the platform costs on its own.
//   bare_window --first-frame          prints "shown" once the first frame is on screen
//   bare_window --frames N             prints frame rate, p99 and peak memory over N frames
//   bare_window --idle S               waits on events as an idle menu does, S seconds, prints CPU
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The corners arrive as clip-space positions, so no matrix is needed. The texture coordinate maps
// -1..1 to 0..1: corner (-1, 1) samples (0, 1).
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
out vec2 vUv;
void main() { vUv = aPosition * 0.5 + 0.5; gl_Position = vec4(aPosition, 0.0, 1.0); }
)";
const char* kFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv); }
)";

// User plus system time of the whole process, all its threads included; callers use the difference
// between two readings.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

GLuint Shader(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

} // namespace

int main(int argc, char** argv) {
    int frames = 0;
    double idleSeconds = 0.0;
    bool firstFrame = false;
    for (int i = 1; i < argc; ++i) {
        // A flag that ends the line reads its value as "0", which leaves that measurement off; the
        // extra ++i then only steps past argc and the loop ends.
        const char* next = i + 1 < argc ? argv[i + 1] : "0";
        if (std::strcmp(argv[i], "--first-frame") == 0)
            firstFrame = true;
        else if (std::strcmp(argv[i], "--frames") == 0)
            frames = std::atoi(next), ++i;
        else if (std::strcmp(argv[i], "--idle") == 0)
            idleSeconds = std::atof(next), ++i;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    // The attributes have to be set before the window is created, because SDL chooses the window's
    // pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window) return 1;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return 1;
    // Asks for swaps that do not wait for vertical sync; with the wait, a 60 Hz display would make
    // each frame read about 16.7 ms however little it cost.
    SDL_GL_SetSwapInterval(0);

    const GLuint program = glCreateProgram();
    glAttachShader(program, Shader(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, Shader(GL_FRAGMENT_SHADER, kFragment));
    glLinkProgram(program);
    const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    GLuint vao = 0, buffer = 0, texture = 0;
    glGenVertexArrays(1, &vao);
    // A core profile context needs a bound vertex array object before attributes can be set up or
    // anything drawn.
    glBindVertexArray(vao);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    std::vector<unsigned char> pixels(64 * 64 * 4);
    // 37 is odd, so the bytes pass through all 256 values before repeating: 0, 37, 74 and so on,
    // with index 7 wrapping from 259 to 3.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>((i * 37) & 0xff);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Only level 0 is uploaded, and the default minifying filter expects mipmaps; without this
    // line the texture would be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glUseProgram(program);

    const auto draw = [&] {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        glClearColor(0.2f, 0.3f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        SDL_GL_SwapWindow(window);
    };
    draw();
    if (firstFrame) {
        std::printf("shown\n");
        std::fflush(stdout);
    }
    if (frames > 0) {
        std::vector<double> ms;
        // The first 30 frames are drawn but not recorded, which keeps warm-up out of the figures:
        // --frames 100 draws 130 and keeps 100.
        for (int i = 0; i < 30 + frames; ++i) {
            const auto start = Clock::now();
            draw();
            if (i >= 30)
                ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        double total = 0.0;
        for (double m : ms)
            total += m;
        std::sort(ms.begin(), ms.end());
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        // The sorted times let p99 be read by index, rounded down: with 100 samples, 99 * 0.99 =
        // 98.01 picks element 98, the second slowest. Linux gives ru_maxrss in kilobytes, so
        // dividing by 1024 yields megabytes.
        std::printf("bare frames: %.1f fps, mean %.2f ms, p99 %.2f ms, peak %.1f MB\n",
                    1000.0 * static_cast<double>(ms.size()) / total, total / static_cast<double>(ms.size()),
                    ms[static_cast<std::size_t>(static_cast<double>(ms.size() - 1) * 0.99)],
                    static_cast<double>(usage.ru_maxrss) / 1024.0);
    }
    if (idleSeconds > 0.0) {
        const double cpuStart = CpuSeconds();
        const auto end = Clock::now() + std::chrono::duration<double>(idleSeconds);
        while (Clock::now() < end) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
            }
            // Wakes about 30 times a second to drain events and draws nothing in between.
            SDL_Delay(33);
        }
        // Full use of one core reads as 100%: 0.05 CPU seconds over 5 idle seconds prints 1.00%.
        std::printf("bare idle: %.2f%% of one core\n", 100.0 * (CpuSeconds() - cpuStart) / idleSeconds);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
