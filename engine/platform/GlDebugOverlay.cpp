/*
 * Measures each frame's wall and CPU time and, while switched on, draws the averages over the
 * finished picture. Frame handles the F3 key, then calls Measure, then Draw if there is a window
 * area to draw in. Draw makes the ImGui context on first use, and both it and the destructor put
 * back whichever context was current before.
 */
#include "engine/platform/GlDebugOverlay.h"

#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <time.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>

#include "engine/core/World.h"
#include "engine/input/InputState.h"

namespace engine {

namespace {

constexpr double kShownEvery = 0.5;  // seconds between updates of the shown figures

// Counts only time the calling thread spends running, not waiting. Measure takes differences
// between calls, so they must all come from one thread.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

GlDebugOverlay::~GlDebugOverlay() {
    if (!context_) return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    // The backend's shutdown works on the current context, so ours must be current before it and
    // destroyed only after it.
    ImGui::SetCurrentContext(context_);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(context_);
    ImGui::SetCurrentContext(previous == context_ ? nullptr : previous);
}

void GlDebugOverlay::Frame(const World& world, int drawCalls, int screenWidth, int screenHeight) {
    if (const InputState* input = world.FindService<InputState>())
        if (input->GetKeyDown(KeyCode::F3)) visible_ = !visible_;
    // Runs while hidden too, so the averages are ready when the overlay is switched on.
    Measure(drawCalls);
    if (visible_ && screenWidth > 0 && screenHeight > 0) Draw(screenWidth, screenHeight);
}

void GlDebugOverlay::Measure(int drawCalls) {
    const auto wall = std::chrono::steady_clock::now();
    const double cpu = ThreadCpuSeconds();
    // The first call has no earlier frame to measure from and only stores its times.
    if (lastWall_ != std::chrono::steady_clock::time_point{}) {
        wallSum_ += std::chrono::duration<double>(wall - lastWall_).count();
        cpuSum_ += cpu - lastCpuSeconds_;
        ++frames_;
    }
    lastWall_ = wall;
    lastCpuSeconds_ = cpu;
    drawCalls_ = drawCalls;
    // 30 frames in 0.5 s show as 16.67 ms; the sums then start afresh.
    if (frames_ > 0 && wallSum_ >= kShownEvery) {
        shownWallMs_ = wallSum_ * 1000.0 / frames_;
        shownCpuMs_ = cpuSum_ * 1000.0 / frames_;
        wallSum_ = cpuSum_ = 0.0;
        frames_ = 0;
    }
}

void GlDebugOverlay::Draw(int screenWidth, int screenHeight) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    if (!context_) {
        context_ = ImGui::CreateContext();
        ImGui::SetCurrentContext(context_);
        // Null names keep ImGui from writing its settings and log files.
        ImGui::GetIO().IniFilename = nullptr;
        ImGui::GetIO().LogFilename = nullptr;
        ImGui_ImplOpenGL3_Init("#version 330 core");
    }
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    io.DeltaTime = 1.0f / 60.0f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    char lines[160];
    std::snprintf(lines, sizeof lines, "draw calls %d\nframe %.2f ms\ncpu   %.2f ms", drawCalls_,
                  shownWallMs_, shownCpuMs_);
    // Top centre, under the HUD's top bar, at a size that reads at 720p.
    ImDrawList* list = ImGui::GetForegroundDrawList();
    ImFont* font = ImGui::GetFont();
    // Gives 20 pixels at a height of 720 and 30 at 1080; below 648 the floor of 18 holds.
    const float fontSize = std::max(18.0f, static_cast<float>(screenHeight) / 36.0f);
    const ImVec2 size = font->CalcTextSizeA(fontSize, FLT_MAX, 0.0f, lines);
    const ImVec2 at(0.5f * (static_cast<float>(screenWidth) - size.x), 100.0f);
    list->AddRectFilled(ImVec2(at.x - 8.0f, at.y - 6.0f),
                        ImVec2(at.x + size.x + 8.0f, at.y + size.y + 6.0f), IM_COL32(0, 0, 0, 170),
                        4.0f);
    list->AddText(font, fontSize, at, IM_COL32(255, 255, 255, 255), lines);
    ImGui::Render();
    // Framebuffer 0 is the window, whatever target an earlier pass left bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    ImGui::SetCurrentContext(previous);
}

}  // namespace engine
