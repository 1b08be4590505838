/*
 * Decides which content options of a results column a choice in the species list permits.
 * allowedOptions goes through the option table row by row and picks the rule for the kind of
 * choice; holds then turns that rule into yes or no from the problem settings. The table is
 * constant and the functions keep no state, so equal arguments give equal answers.
 */
#include "results/ColumnOptions.h"

namespace results {

namespace {

// Off stands first and so has the value 0: a row left out at the end of the table would be
// zero-filled and forbid its option.
enum class Rule { Off, On, VolAdditions, Donnan, IonStr, IonStrOrDHT, Solids, Surfaces, Optimisation };

// The table rows are filled by position in this field order. The fields share one type, so the
// compiler cannot notice two swapped rules.
struct OptionRules {
    Rule none, component, surfaceComponent, otherRow;
};

// One row per option number 0-24.
constexpr OptionRules optionTable[ContentOptionCount] = {
    /* 0  [x]          */ {Rule::Off, Rule::On, Rule::On, Rule::On},
    /* 1  log [x]      */ {Rule::Off, Rule::On, Rule::On, Rule::On},
    /* 2  -log [x]     */ {Rule::Off, Rule::On, Rule::On, Rule::On},
    /* 3  {a}          */ {Rule::Off, Rule::On, Rule::On, Rule::On},
    /* 4  log {a}      */ {Rule::Off, Rule::On, Rule::On, Rule::On},
    /* 5  Tf           */ {Rule::Off, Rule::On, Rule::On, Rule::Off},
    /* 6  log |Tf|     */ {Rule::Off, Rule::On, Rule::On, Rule::Off},
    /* 7  Tc           */ {Rule::Off, Rule::Solids, Rule::Solids, Rule::Off},
    /* 8  log |Tc|     */ {Rule::Off, Rule::Solids, Rule::Solids, Rule::Off},
    /* 9  Fi (aq)      */ {Rule::Off, Rule::On, Rule::On, Rule::On},
    /* 10 n-bar        */ {Rule::Off, Rule::On, Rule::On, Rule::Off},
    /* 11 Vt           */ {Rule::VolAdditions, Rule::Off, Rule::Off, Rule::Off},
    /* 12 Vtot/Donnan V*/ {Rule::VolAdditions, Rule::Off, Rule::Donnan, Rule::Off},
    /* 13 Ts           */ {Rule::Off, Rule::Surfaces, Rule::On, Rule::Off},
    /* 14 Dom. spec.   */ {Rule::On, Rule::On, Rule::On, Rule::Off},
    /* 15 surf. phase  */ {Rule::Off, Rule::Off, Rule::On, Rule::Off},
    /* 16 potential    */ {Rule::Off, Rule::Off, Rule::On, Rule::Off},
    /* 17 charge       */ {Rule::Off, Rule::Off, Rule::On, Rule::Off},
    /* 18 Empty        */ {Rule::On, Rule::On, Rule::On, Rule::On},
    /* 19 DX           */ {Rule::Optimisation, Rule::Off, Rule::Off, Rule::Off},
    /* 20 log B/lambda */ {Rule::Donnan, Rule::IonStrOrDHT, Rule::IonStrOrDHT, Rule::IonStrOrDHT},
    /* 21 Ionic str.   */ {Rule::IonStr, Rule::Off, Rule::Off, Rule::Off},
    /* 22 Z            */ {Rule::Off, Rule::On, Rule::On, Rule::Off},
    /* 23 Fi (s)       */ {Rule::Off, Rule::Solids, Rule::Solids, Rule::Solids},
    /* 24 Optim.data   */ {Rule::Optimisation, Rule::Off, Rule::Off, Rule::Off},
};

bool holds(Rule rule, const OptionContext& c)
{
    switch (rule) {
    case Rule::Off: return false;
    case Rule::On: return true;
    case Rule::VolAdditions: return c.volAdditions;
    case Rule::Donnan: return c.useDonnan;
    case Rule::IonStr: return c.useIonStr;
    case Rule::IonStrOrDHT: return c.useIonStr || c.showDHT;
    case Rule::Solids: return c.hasSolids;
    case Rule::Surfaces: return c.hasSurfaces;
    case Rule::Optimisation: return c.optimisation;
    }
    // Reached only with a value that is no enumerator. The switch has no default, so compilers can
    // warn when a new rule gets no case.
    return false;
}

} // namespace

// For a SurfaceComponent with only useDonnan set, option 12 is allowed through Rule::Donnan, while
// option 7 is refused because its rule asks for solids.
std::array<bool, ContentOptionCount> allowedOptions(ChoiceKind kind, const OptionContext& context)
{
    std::array<bool, ContentOptionCount> allowed{};
    for (int i = 0; i < ContentOptionCount; ++i) {
        // The row is found by position alone, so the table must stay in option order.
        const OptionRules& r = optionTable[i];
        // The last arm takes OtherRow and would also take a kind added later without its own test.
        const Rule rule = kind == ChoiceKind::None               ? r.none
                          : kind == ChoiceKind::Component        ? r.component
                          : kind == ChoiceKind::SurfaceComponent ? r.surfaceComponent
                                                                 : r.otherRow;
        allowed[i] = holds(rule, context);
    }
    return allowed;
}

} // namespace results
