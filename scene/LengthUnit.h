#pragma once
// The length unit of a scene's coordinates: a drawing's, where it says one. Viewers
// outside the host work in metres.
#include <optional>
#include <string>
#include <string_view>

namespace scene {

enum class LengthUnit {
    Inches,
    Feet,
    Miles,
    Millimetres,
    Centimetres,
    Metres,
    Kilometres,
    Microinches,
    Mils,
    Yards,
    Angstroms,
    Nanometres,
    Micrometres,
    Decimetres,
    Decametres,
    Hectometres,
    Gigametres,
    AstronomicalUnits,
    LightYears,
    Parsecs,
    UsSurveyFeet,
    UsSurveyInches,
    UsSurveyYards,
    UsSurveyMiles,
};

double MetresPer(LengthUnit unit);
// The unit's short name, as files and options spell it: "mm", "in", "us-ft".
const char* UnitSymbol(LengthUnit unit);
// The unit of a short name or a word for it ("mm", "millimetres", "Feet"), in any case;
// none for any other text.
std::optional<LengthUnit> UnitNamed(std::string_view name);
// Every short name, "mm, cm, m, ...", for help and errors.
std::string UnitSymbols();

}  // namespace scene
