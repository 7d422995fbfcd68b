/*
 * Describes each length unit in one table: its size in metres, its symbol and the words for it.
 * MetresPer and UnitSymbol find a row by its enum value, UnitNamed searches the rows by text, and
 * UnitSymbols lists the symbols in table order. A new unit therefore needs both an enumerator and
 * a row.
 */
#include "scene/LengthUnit.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace scene {
namespace {

struct UnitEntry {
    LengthUnit unit;
    const char* symbol;
    // Metres in one unit, so a length times this is in metres: 12 inches * 0.0254 = 0.3048.
    double metres;
    // Words that name it too, besides the symbol; the first is its plural.
    const char* words[4];
};

// US survey units are defined by the metre as 1200 / 3937 of it to the foot; the
// parsec is 648000 / pi astronomical units.
constexpr double kSurveyFoot = 1200.0 / 3937.0;
// UnitNamed returns the first row that matches, so no symbol or word may repeat in another row,
// even in different case. A survey foot is about 0.3048006 m against 0.3048 m for the plain foot,
// a difference that adds up over large coordinates.
constexpr UnitEntry kUnits[] = {
    {LengthUnit::Millimetres, "mm", 1e-3, {"millimetres", "millimeters", "millimetre", "millimeter"}},
    {LengthUnit::Centimetres, "cm", 1e-2, {"centimetres", "centimeters", "centimetre", "centimeter"}},
    {LengthUnit::Metres, "m", 1, {"metres", "meters", "metre", "meter"}},
    {LengthUnit::Kilometres, "km", 1e3, {"kilometres", "kilometers", "kilometre", "kilometer"}},
    {LengthUnit::Inches, "in", 0.0254, {"inches", "inch"}},
    {LengthUnit::Feet, "ft", 0.3048, {"feet", "foot"}},
    {LengthUnit::Yards, "yd", 0.9144, {"yards", "yard"}},
    {LengthUnit::Miles, "mi", 1609.344, {"miles", "mile"}},
    {LengthUnit::UsSurveyFeet, "us-ft", kSurveyFoot, {"us-survey-feet", "us-survey-foot"}},
    {LengthUnit::UsSurveyInches, "us-in", kSurveyFoot / 12, {"us-survey-inches", "us-survey-inch"}},
    {LengthUnit::UsSurveyYards, "us-yd", kSurveyFoot * 3, {"us-survey-yards", "us-survey-yard"}},
    {LengthUnit::UsSurveyMiles, "us-mi", kSurveyFoot * 5280, {"us-survey-miles", "us-survey-mile"}},
    {LengthUnit::Microinches, "uin", 2.54e-8, {"microinches", "microinch"}},
    {LengthUnit::Mils, "mil", 2.54e-5, {"mils", "thou"}},
    {LengthUnit::Angstroms, "angstrom", 1e-10, {"angstroms", "\xC3\x85"}},
    {LengthUnit::Nanometres, "nm", 1e-9, {"nanometres", "nanometers", "nanometre", "nanometer"}},
    {LengthUnit::Micrometres, "um", 1e-6, {"micrometres", "micrometers", "microns", "\xC2\xB5m"}},
    {LengthUnit::Decimetres, "dm", 0.1, {"decimetres", "decimeters", "decimetre", "decimeter"}},
    {LengthUnit::Decametres, "dam", 10, {"decametres", "decameters", "decametre", "decameter"}},
    {LengthUnit::Hectometres, "hm", 100, {"hectometres", "hectometers", "hectometre", "hectometer"}},
    {LengthUnit::Gigametres, "Gm", 1e9, {"gigametres", "gigameters", "gigametre", "gigameter"}},
    {LengthUnit::AstronomicalUnits, "au", 149597870700.0, {"astronomical-units", "astronomical-unit"}},
    {LengthUnit::LightYears, "ly", 9460730472580800.0, {"light-years", "light-year"}},
    {LengthUnit::Parsecs, "pc", 149597870700.0 * 648000 / 3.14159265358979323846, {"parsecs", "parsec"}},
};

const UnitEntry& EntryOf(LengthUnit unit) {
    // The result is dereferenced without a test for the end, which relies on every LengthUnit
    // value having a row.
    return *std::find_if(std::begin(kUnits), std::end(kUnits), [unit](const UnitEntry& e) { return e.unit == unit; });
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // tolower takes only values of an unsigned char or EOF; a plain char may be negative for bytes
    // from 0x80 up, hence the inner cast.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}  // namespace

double MetresPer(LengthUnit unit) { return EntryOf(unit).metres; }

const char* UnitSymbol(LengthUnit unit) { return EntryOf(unit).symbol; }

std::optional<LengthUnit> UnitNamed(std::string_view name) {
    const std::string lower = Lower(name);
    for (const UnitEntry& entry : kUnits) {
        // The table side is lowered too because symbols may hold capitals: "GM", "gm" and "Gm" all
        // find gigametres.
        if (lower == Lower(entry.symbol)) return entry.unit;
        for (const char* word : entry.words) {
            // Rows with fewer than four words leave the remaining pointers null.
            if (word != nullptr && lower == Lower(word)) return entry.unit;
        }
    }
    return std::nullopt;
}

std::string UnitSymbols() {
    std::string symbols;
    for (const UnitEntry& entry : kUnits) {
        // The text is empty only before the first symbol, so no separator leads or trails.
        if (!symbols.empty()) symbols += ", ";
        symbols += entry.symbol;
    }
    return symbols;
}

}  // namespace scene
