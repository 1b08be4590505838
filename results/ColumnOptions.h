#pragma once
// Which of the 25 content options of the results window a choice in the species list
// allows, as one table: a rule per option and kind of choice.
#include <array>

namespace results {

constexpr int ContentOptionCount = 25;

enum class ChoiceKind { None, Component, SurfaceComponent, OtherRow };

// The problem settings the rules depend on.
struct OptionContext {
    bool volAdditions = false;
    bool useIonStr = false;
    bool useDonnan = false;
    bool showDHT = false;
    bool optimisation = false;
    bool hasSolids = false;
    bool hasSurfaces = false;
};

// The enabled state of each option (indexed by option number) for a kind of choice.
std::array<bool, ContentOptionCount> allowedOptions(ChoiceKind kind, const OptionContext& context);

// The seven Column-Contents commands of the main window are offered for components only.
inline bool columnContentsCommandsAllowed(ChoiceKind kind)
{
    return kind == ChoiceKind::Component || kind == ChoiceKind::SurfaceComponent;
}

} // namespace results
