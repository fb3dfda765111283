#pragma once
// PulseOnce: a tutorial panel's nudge, 1.1 times its size over 0.1 s (out sine) and back.

namespace Platform::Engine {
class GameObject;
}

void PulseOnce(Platform::Engine::GameObject& panel);
