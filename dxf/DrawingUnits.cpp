/*
 * Translates a drawing's unit number into the scene's unit by its position in a table, so the
 * order of the entries is what gives them meaning.
 */
#include "dxf/DrawingUnits.h"

#include <iterator>

namespace dxf {
namespace {

using scene::LengthUnit;

// In the order of their numbers, from 1.
constexpr LengthUnit kUnits[] = {
    LengthUnit::Inches,         LengthUnit::Feet,           LengthUnit::Miles,
    LengthUnit::Millimetres,    LengthUnit::Centimetres,    LengthUnit::Metres,
    LengthUnit::Kilometres,     LengthUnit::Microinches,    LengthUnit::Mils,
    LengthUnit::Yards,          LengthUnit::Angstroms,      LengthUnit::Nanometres,
    LengthUnit::Micrometres,    LengthUnit::Decimetres,     LengthUnit::Decametres,
    LengthUnit::Hectometres,    LengthUnit::Gigametres,     LengthUnit::AstronomicalUnits,
    LengthUnit::LightYears,     LengthUnit::Parsecs,        LengthUnit::UsSurveyFeet,
    LengthUnit::UsSurveyInches, LengthUnit::UsSurveyYards,  LengthUnit::UsSurveyMiles,
};

}  // namespace

// Numbers start at 1: 4 reads kUnits[3], millimetres. With 24 entries, 0, 25 and negative numbers
// give none.
std::optional<scene::LengthUnit> UnitOfInsunits(int code) {
    if (code < 1 || code > static_cast<int>(std::size(kUnits))) return std::nullopt;
    return kUnits[code - 1];
}

}  // namespace dxf
