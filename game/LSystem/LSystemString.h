#pragma once
// LSystemState: the turtle's position and heading (degrees from straight up, positive towards +x).
// LSystemString: rewrites an L-system string by a species' rules, one generation per call, and holds
// the turtle state and state stack of the walk that follows.

#include "game/LSystem/IPlantComponent.h"
#include "game/LSystem/Rule.h"

#include <vector>

struct LSystemState {
    PlantPoint CurrentPosition;
    float CurrentAngle = 0;
};

class LSystemString {
public:
    // One generation: every rule in order rewrites the whole string left by the rule before it.
    static LSystemText GenerateReplacementString(const LSystemText& current, const std::vector<Rule>& rules);

    // At most this many threads rewrite a long string (0: as many as the machine has cores; 1: the
    // calling thread alone). The result does not depend on it. Main thread only.
    static void SetThreadLimit(unsigned threads);

    void PushState(const LSystemState& state) { States.push_back(state); }
    // The state stored last; the state given when nothing is stored (unbalanced brackets).
    LSystemState PopState(const LSystemState& whenEmpty);

    std::vector<LSystemState> States;
    LSystemState CurrentState;
};
