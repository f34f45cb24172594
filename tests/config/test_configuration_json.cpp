// The readable configuration file: a .roi converted to it and back is the same file byte for
// byte, a document the configuration loader would refuse is refused naming the field, and
// the file functions read and write it as they do the .roi.
#include "config/configuration_json.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "config/config_test_records.h"
#include "config/configuration_formats.h"
#include "config/named_case.h"
#include "config/startup_data.h"
#include "define/wizards.h"
#include "support/temp_directory.h"
#include "views/wizard_choices.h"

namespace tessaly {
namespace {

using test::PrintTo;
using document = nlohmann::ordered_json;

// The name list of a first start: the reserved entries named by role.
void name_reserved_entries(speaker_name_list& names) {
    // The position in this list is the name index: default_data gives its independent loudspeaker
    // index 1, "Left main", and its dependent one index 2, "Right main". Reordering the roles
    // renames both, and fields_are_written_readably expects entry 1 to read "Left main".
    const char* roles[reserved_names] = {"Unnamed",        "Left main", "Right main", "Centre",   "Left surround",
                                         "Right surround", "Left rear", "Right rear", "Subwoofer"};
    for (int i = 0; i < reserved_names; ++i) set_speaker_name(names, i, roles[i]);
    // Covers exactly the entries 0 to reserved_names - 1 filled above.
    names.speaker_name_count = reserved_names;
}

// What a first start holds: the default stereo pair and the built-in run settings.
configuration_file_data default_data() {
    // The braces give fields that the calls below leave alone a definite value. The tests compare
    // encodings byte for byte, so an indeterminate field would make them unrepeatable.
    configuration_file_data data{};
    set_default_configuration(data.room);
    // Needed only as an argument of set_builtin_defaults; it is not read afterwards and is not
    // part of the returned data.
    acoustic_constants constants{};
    set_builtin_defaults(data.settings, data.room.constraints, constants);
    // The indices point into the name list filled two lines below, so the pair reads "Left main"
    // and "Right main".
    data.room.independent[0].name_index = 1;
    data.room.dependent[0].name_index = 2;
    name_reserved_entries(data.names);
    return data;
}

// The L/C/R layout with dipole surrounds, as the wizard leaves it in a 5.791 by 4.267 m room.
configuration_file_data wizard_data() {
    configuration_file_data data = default_data();
    // The wizard takes a staging object beside the room, so one is prepared from the default room
    // before run_wizard is called.
    configuration_staging staging{};
    stage_configuration(data.room, staging);
    // A copy of its own, not a reference to data.room. What becomes of it and of the staging ends
    // with this function; the caller sees only what the wizard left in data.
    room_configuration engine_copy = data.room;
    run_wizard({staging, data.room, engine_copy}, wizard_dipole_surrounds, 0, 0.0f);
    return data;
}

// Values no number can say, in fields the loader leaves unchecked or accepts: a NaN and an
// infinity in unused entries, -0 as a listener limit, and name entries that are not clean
// text (cut inside a character, Latin-1, bytes after the terminator, no terminator at all is
// refused, so every entry here ends in a zero).
configuration_file_data awkward_data() {
    configuration_file_data data = default_data();
    // Entry 4 lies beyond the count of the default stereo pair, so the loader does not check it.
    // In an entry in use the same NaN would be a limit outside the room and refuse the file.
    data.room.independent[4].minimum[1] = std::numeric_limits<float>::quiet_NaN();
    data.room.independent[4].maximum[2] = -std::numeric_limits<float>::infinity();
    // All exponent bits are set and the top mantissa bit is clear, which makes the NaN signalling.
    // Widening it to a double and back may set that bit and turn 0x7fa00001 into 0x7fe00001, so
    // the round trip holds only if the bits themselves are carried.
    data.room.dependent[6].displacement[0] = std::bit_cast<float>(0x7fa00001u);  // a signalling NaN
    // Minus zero compares equal to 0, so the limit still lies on the floor and the file loads, but
    // its sign bit would be lost if it were written as a plain 0.
    data.room.listener.minimum[2] = -0.0f;
    // No rule from 0 to 3 has this value, so there is no word for it; the readable form has to
    // fall back to the bare number.
    data.room.independent[7].constrain_to_listener[0] = -12345;
    // Mixes one flag that has a word with two bits that have none. The readable form gives
    // "mirror_z" and then the remainder 0x80000100 as one signed integer, -2147483392.
    data.room.dependent[8].mode_flags = static_cast<int32_t>(0x80000000u) | mirror_z | 256;
    // In an entry in use this would have to lie between 1 and the independent count; entry 9 is
    // unused, so 77 must survive unchanged.
    data.room.dependent[9].controlling_driver = 77;
    set_speaker_name(data.names, 20, "\xc3\xa9t\xc3\xa9");                   // "été", clean
    set_speaker_name(data.names, 21, "caf\xe9");                             // Latin-1
    // 22 digits and the three bytes of the euro sign make 25, one more than a name can hold beside
    // its terminator. The entry ends in the first two bytes of the sign, which is not valid UTF-8,
    // so it cannot be written as text.
    set_speaker_name(data.names, 22, "1234567890123456789012\xe2\x82\xac");  // a euro sign cut at byte 24
    set_speaker_name(data.names, 23, "ab");
    // The bytes are now "ab", zeros, and a 'z' at position 10. Written as the text "ab" the entry
    // would come back without the 'z', so it has to take the hex form although what precedes the
    // terminator is clean.
    data.names.speaker_names[23][10] = 'z';  // after the terminator
    // Raised past 23 so that the odd names above count as entries in use.
    data.names.speaker_name_count = 30;
    return data;
}

// The default configuration with a sofa of three seats, the worst of them counted.
configuration_file_data seated_data() {
    configuration_file_data data = default_data();
    data.room.seats.count = 3;
    data.room.seats.mode = seats_worst;
    // One row per seat, in x, y, z order and in metres. Values such as 0.6 and 0.15 have no exact
    // binary form, so they also try whether the decimals written lead back to the same float.
    const float offsets[3][3] = {{0.0f, 0.6f, 0.0f}, {0.0f, -0.6f, 0.0f}, {0.9f, 0.0f, 0.15f}};
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 3; ++c) data.room.seats.offset[k][c] = offsets[k][c];
    return data;
}

// One configuration to convert there and back. The name becomes part of the test's name, so it has
// to be unique and keep to letters, digits and underscores.
struct round_trip_case {
    const char* name;
    // A function rather than the data itself: the configuration is built when the test runs, not
    // while the program's static objects are set up.
    std::function<configuration_file_data()> make;
};

class round_trip : public testing::TestWithParam<round_trip_case> {};

// A loadable .roi converted to the readable form and back gives the same bytes: the 3256 of
// the twelve blocks and the seats block when there is one.
TEST_P(round_trip, roi_to_json_and_back_is_byte_for_byte) {
    // The path is: made data, .roi bytes, loaded data, readable text, loaded data, .roi bytes.
    // Each step takes the result of the one before, so a value lost anywhere shows up in the
    // comparisons at the end.
    const std::string bytes = encode_configuration(GetParam().make());
    configuration_file_data from_roi{};
    // Establishes that the bytes are a file the .roi loader accepts; without it a mistake in a
    // record would look like a failure of the readable form.
    ASSERT_EQ(decode_configuration(bytes, from_roi), load_result::ok);
    const std::string text = encode_configuration_json(from_roi);
    configuration_file_data from_json{};
    std::string problem;
    ASSERT_EQ(decode_configuration_json(text, from_json, &problem), load_result::ok) << problem;
    // Compares encodings and not fields, because a NaN is unequal to itself and -0 equals 0: a
    // field comparison would fail on the first and miss a change in the second.
    EXPECT_EQ(encode_configuration(from_json), bytes);
    // The text must be reproduced as well, so that a file converted again and again does not drift
    // in its wording or decimals.
    EXPECT_EQ(encode_configuration_json(from_json), text);
}

// The lambda is there because valid_file_data takes an argument while a record's function takes
// none.
INSTANTIATE_TEST_SUITE_P(
    records, round_trip,
    testing::Values(round_trip_case{"default", default_data}, round_trip_case{"wizard_dipole_surrounds", wizard_data},
                    round_trip_case{"nan_minus_zero_and_raw_names", awkward_data},
                    round_trip_case{"every_field_distinct", [] { return test::valid_file_data(3); }},
                    round_trip_case{"three_seats", seated_data}),
    testing::PrintToStringParamName());

// The document is readable: metres as the shortest decimals, rules, flags and the termination
// as words, switches as booleans, clean names as text and the rest as their bits and bytes.
TEST(configuration_json, fields_are_written_readably) {
    // The document is const, so a look-up cannot add a missing key; nlohmann leaves such a look-up
    // undefined. Keys used below must therefore exist in the encoded text.
    const document d = document::parse(encode_configuration_json(awkward_data()));
    EXPECT_EQ(d["version"], 1);
    // The type is ordered_json, so the dump keeps the order written and this pins the order of the
    // fields too. It also shows the float as 5.791, not with the long tail of digits it has when
    // widened to a double.
    EXPECT_EQ(d["room"].dump(), R"({"length_m":5.791,"width_m":4.267,"height_m":3.048})");
    // Minus zero is the sign bit alone, hence 0x80000000.
    EXPECT_EQ(d["listener"]["minimum_m"]["z"].dump(), R"({"bits":"0x80000000"})");
    const document& left = d["independent_loudspeakers"]["entries"][0];
    EXPECT_EQ(left["constrain_to_listener"].dump(), R"({"x":"none","y":"none","z":"none"})");
    EXPECT_EQ(d["independent_loudspeakers"]["entries"][4]["minimum_m"]["y"].dump(), R"({"bits":"0x7fc00000"})");
    EXPECT_EQ(d["independent_loudspeakers"]["entries"][4]["maximum_m"]["z"].dump(), R"({"bits":"0xff800000"})");
    // A rule without a word is a plain number in the document, where the entry above has "none".
    EXPECT_EQ(d["independent_loudspeakers"]["entries"][7]["constrain_to_listener"]["x"], -12345);
    EXPECT_EQ(d["dependent_loudspeakers"]["entries"][0]["mode"].dump(), R"(["mirror_y"])");
    // The bits are 0x80000000 and 256 together, what is left of the flags once mirror_z has been
    // taken out as a word.
    EXPECT_EQ(d["dependent_loudspeakers"]["entries"][8]["mode"].dump(),
              "[\"mirror_z\"," + std::to_string(static_cast<int32_t>(0x80000100u)) + "]");
    EXPECT_EQ(d["constraints"]["minimum_distance_enabled"], true);
    EXPECT_EQ(d["run"]["termination"], "either");
    EXPECT_EQ(d["run"]["repeatable_starts"], false);
    const document& names = d["names"]["entries"];
    EXPECT_EQ(names[1], "Left main");
    EXPECT_EQ(names[20], "\xc3\xa9t\xc3\xa9");
    // The hex form gives the whole 25-byte entry as 50 digits: 63 61 66 e9 for the name and 21
    // zero bytes after it.
    EXPECT_EQ(names[21].dump(), R"({"hex":"636166e9000000000000000000000000000000000000000000"})");
    // The cut euro sign of entry 22 and the byte behind the terminator of entry 23 both force the
    // object form; as text they would not be restored exactly.
    EXPECT_TRUE(names[22].is_object());
    EXPECT_TRUE(names[23].is_object());
}

// A hand-written document may list only the entries in use; the others are zero, and the
// levels, which no file carries, stay as they were.
TEST(configuration_json, short_tables_load_with_the_rest_zero) {
    // Also shows what the reader tolerates in a hand-written file: a // comment between the
    // fields, and whole numbers such as 6 where a length is expected.
    const std::string text = R"({
  "version": 1,
  "room": {"length_m": 6, "width_m": 4.5, "height_m": 2.7},
  // The listener anywhere along the room's centre line.
  "listener": {"minimum_m": {"x": 2, "y": 2.25, "z": 1.1}, "maximum_m": {"x": 4.5, "y": 2.25, "z": 1.1}},
  "independent_loudspeakers": {"count": 1, "entries": [
    {"name_index": 1, "minimum_m": {"x": 0.5, "y": 0.5, "z": 0.3}, "maximum_m": {"x": 2, "y": 2, "z": 0.3},
     "constrain_to_listener": {"x": "none", "y": "none", "z": "none"}}]},
  "dependent_loudspeakers": {"count": 1, "entries": [
    {"name_index": 2, "controlling_loudspeaker": 1, "mode": ["mirror_y"], "displacement_m": {"x": 0, "y": 0, "z": 0}}]},
  "constraints": {"minimum_distance_enabled": false, "minimum_distance_m": 0.6, "stereo_ratio_enabled": true,
                  "stereo_ratio_minimum": 0.9, "stereo_ratio_maximum": 1.3},
  "run": {"frequency_low_hz": 20, "frequency_high_hz": 150, "solutions": 3, "confirm_factor": 2,
          "weight_short_term_percent": 50, "weight_long_term_percent": 50, "extreme_starts": true,
          "repeatable_starts": true, "termination": "within_1mm", "max_iterations": 500,
          "error_tolerance_percent": 0.0001, "frequency_based_modal": false},
  "names": {"count": 3, "entries": ["Unnamed", "Left", "Right"]}
})";
    // Starts from filled data and not from zeros, so that the zeros expected below can be put down
    // to the load.
    configuration_file_data data = test::valid_file_data(5);
    // Entry 3 is not listed in the text. Its limits are to become zero while this level is to
    // stay, which the two checks on entry 3 below tell apart.
    data.room.independent[3].level_db = -6.5f;
    std::string problem;
    ASSERT_EQ(decode_configuration_json(text, data, &problem), load_result::ok) << problem;
    // The decimal must give the same float as the literal 2.7f, so exact comparison is right here
    // and for the tolerance below.
    EXPECT_EQ(data.room.room_dimensions[2], 2.7f);
    EXPECT_EQ(data.room.listener.maximum[0], 4.5f);
    EXPECT_EQ(data.room.dependent[0].mode_flags, mirror_y);
    EXPECT_EQ(data.settings.termination_mode, termination_within_1mm);
    EXPECT_EQ(data.settings.error_tolerance, 0.0001f);
    EXPECT_EQ(data.room.constraints.min_distance_enabled, 0);
    EXPECT_STREQ(data.names.speaker_names[2], "Right");
    // Entries that the text does not list are cleared, not left from the earlier data; the same
    // goes for the dependent loudspeaker and the name checked below.
    EXPECT_EQ(data.room.independent[3].minimum[0], 0.0f);
    EXPECT_EQ(data.room.independent[3].level_db, -6.5f);
    EXPECT_EQ(data.room.dependent[5].controlling_driver, 0);
    EXPECT_STREQ(data.names.speaker_names[50], "");
}

// One value that makes a valid configuration unacceptable, and the path of the field that must be
// named. Paths count entries from 0 while the loader's sentences count loudspeakers from 1, so
// entries[1] goes with "independent loudspeaker 2".
struct refusal_case {
    const char* name;
    std::function<void(configuration_file_data&)> change;
    const char* field;
};

// valid_file_data(3): three independent and four dependent loudspeakers.
const refusal_case refusal_cases[] = {
    {"no_independent_loudspeaker", [](auto& d) { d.room.independent_count = 0; }, "independent_loudspeakers.count"},
    {"eleven_independent", [](auto& d) { d.room.independent_count = 11; }, "independent_loudspeakers.count"},
    {"negative_dependent_count", [](auto& d) { d.room.dependent_count = -1; }, "dependent_loudspeakers.count"},
    {"eleven_dependent", [](auto& d) { d.room.dependent_count = 11; }, "dependent_loudspeakers.count"},
    {"rule_4", [](auto& d) { d.room.independent[1].constrain_to_listener[1] = 4; },
     "independent_loudspeakers.entries[1].constrain_to_listener.y"},
    {"controlling_0", [](auto& d) { d.room.dependent[2].controlling_driver = 0; },
     "dependent_loudspeakers.entries[2].controlling_loudspeaker"},
    {"controlling_beyond_count", [](auto& d) { d.room.dependent[3].controlling_driver = 4; },
     "dependent_loudspeakers.entries[3].controlling_loudspeaker"},
    {"mode_bit_of_no_meaning", [](auto& d) { d.room.dependent[1].mode_flags = displaced | 128; },
     "dependent_loudspeakers.entries[1].mode"},
    {"displacement_nan", [](auto& d) { d.room.dependent[0].displacement[2] = std::nanf(""); },
     "dependent_loudspeakers.entries[0].displacement_m.z"},
    {"unused_name_index_100", [](auto& d) { d.room.independent[9].name_index = 100; },
     "independent_loudspeakers.entries[9].name_index"},
    {"dependent_name_index_negative", [](auto& d) { d.room.dependent[5].name_index = -1; },
     "dependent_loudspeakers.entries[5].name_index"},
    {"name_count_101", [](auto& d) { d.names.speaker_name_count = 101; }, "names.count"},
    {"unterminated_name", [](auto& d) { std::fill_n(d.names.speaker_names[7], name_bytes, 'x'); }, "names.entries[7]"},
    {"frequency_low_10", [](auto& d) { d.settings.frequency_low = 10; }, "run.frequency_low_hz"},
    {"band_too_narrow", [](auto& d) { d.settings.frequency_high = d.settings.frequency_low + 40; },
     "run.frequency_high_hz"},
    {"frequency_high_nan", [](auto& d) { d.settings.frequency_high = std::nanf(""); }, "run.frequency_high_hz"},
    {"no_solutions", [](auto& d) { d.settings.solutions = 0; }, "run.solutions"},
    {"confirm_3", [](auto& d) { d.settings.confirm_factor = 3; }, "run.confirm_factor"},
    {"short_term_weight_120",
     [](auto& d) {
         // 120 and -20 still add up to 100, so the sum is in order and only the range of the
         // short-term weight can cause the refusal. Changing this weight alone would break the sum
         // as well and leave it unclear which rule was met.
         d.settings.weight_short_term = 120;
         d.settings.weight_long_term = -20;
     },
     "run.weight_short_term_percent"},
    {"weights_not_100", [](auto& d) { d.settings.weight_long_term = 60; }, "run.weight_long_term_percent"},
    {"extreme_starts_2", [](auto& d) { d.settings.extreme_starts = 2; }, "run.extreme_starts"},
    {"repeatable_starts_2", [](auto& d) { d.settings.repeatable_starts = 2; }, "run.repeatable_starts"},
    {"modal_switch_2", [](auto& d) { d.settings.frequency_based_modal = 2; }, "run.frequency_based_modal"},
    {"termination_5", [](auto& d) { d.settings.termination_mode = 5; }, "run.termination"},
    {"iterations_9", [](auto& d) { d.settings.max_iterations = 9; }, "run.max_iterations"},
    {"tolerance_2", [](auto& d) { d.settings.error_tolerance = 2; }, "run.error_tolerance_percent"},
    {"distance_switch_2", [](auto& d) { d.room.constraints.min_distance_enabled = 2; },
     "constraints.minimum_distance_enabled"},
    {"stereo_switch_negative", [](auto& d) { d.room.constraints.stereo_enabled = -1; },
     "constraints.stereo_ratio_enabled"},
    {"distance_150", [](auto& d) { d.room.constraints.min_distance = 150; }, "constraints.minimum_distance_m"},
    {"stereo_minimum_0_4", [](auto& d) { d.room.constraints.stereo_ratio_min = 0.4f; },
     "constraints.stereo_ratio_minimum"},
    {"stereo_maximum_below_minimum",
     [](auto& d) { d.room.constraints.stereo_ratio_max = d.room.constraints.stereo_ratio_min - 0.1f; },
     "constraints.stereo_ratio_maximum"},
    {"room_length_0", [](auto& d) { d.room.room_dimensions[0] = 0; }, "room.length_m"},
    {"room_width_infinite", [](auto& d) { d.room.room_dimensions[1] = INFINITY; }, "room.width_m"},
    {"room_height_minus_zero", [](auto& d) { d.room.room_dimensions[2] = -0.0f; }, "room.height_m"},
    {"listener_above_the_ceiling", [](auto& d) { d.room.listener.minimum[2] = d.room.room_dimensions[2] + 1; },
     "listener.minimum_m.z"},
    {"listener_maximum_negative", [](auto& d) { d.room.listener.maximum[0] = -1; }, "listener.maximum_m.x"},
    {"free_minimum_outside",
     [](auto& d) {
         // A tied limit is not checked against the room, so the tie is removed first; otherwise
         // the minimum set below could be accepted.
         d.room.independent[2].constrain_to_listener[1] = constrain_none;
         d.room.independent[2].minimum[1] = d.room.room_dimensions[1] + 1;
     },
     "independent_loudspeakers.entries[2].minimum_m.y"},
    {"maximum_outside_while_minimum_tied",
     [](auto& d) {
         // With the minimum tied, only the maximum is still checked, so the refusal has to name
         // maximum_m.
         d.room.independent[0].constrain_to_listener[0] = constrain_minimum;
         d.room.independent[0].maximum[0] = -2;
     },
     "independent_loudspeakers.entries[0].maximum_m.x"},
};

// Runs each changed configuration through both decoders and compares what they say.
class refusal_twins : public testing::TestWithParam<refusal_case> {};

// Each value the .roi loader refuses is refused in the readable form too, with the loader's
// own sentence after the path of the field, and the data is left as it was.
TEST_P(refusal_twins, refused_naming_the_field) {
    // Neither encoder refuses the bad value; it is written out as it stands, which is what lets
    // the same fault reach both decoders.
    configuration_file_data data = test::valid_file_data(3);
    GetParam().change(data);
    configuration_file_data from_roi = test::valid_file_data(8);
    std::string why;
    // Takes the expected sentence from the .roi loader instead of writing it in the table, so a
    // reworded message needs no change here. It also proves that the row is refused in that form
    // at all.
    ASSERT_EQ(decode_configuration(encode_configuration(data), from_roi, &why), load_result::incorrect_format);
    // An empty sentence would let the comparison below pass with nothing but the path in the
    // message.
    ASSERT_FALSE(why.empty());

    // Built with 8 where the refused data has 3, so that fields taken over from the refused
    // document would show in the last comparison.
    const configuration_file_data before = test::valid_file_data(8);
    configuration_file_data from_json = before;
    std::string problem;
    EXPECT_EQ(decode_configuration_json(encode_configuration_json(data), from_json, &problem),
              load_result::incorrect_format);
    // For room_length_0 this is "room.length_m: The room length is not a finite length above 0".
    EXPECT_EQ(problem, std::string(GetParam().field) + ": " + why);
    // Compares what a file carries; the levels are in no file, so this does not cover them.
    EXPECT_EQ(encode_configuration(from_json), encode_configuration(before));
}

INSTANTIATE_TEST_SUITE_P(cases, refusal_twins, testing::ValuesIn(refusal_cases), testing::PrintToStringParamName());

// An edit to a valid document, for faults that the data structures cannot express: a missing or
// unknown field, a wrong type, a list of the wrong length. The message is therefore given in full,
// as the .roi loader has no counterpart to take it from.
struct document_case {
    const char* name;
    std::function<void(document&)> change;
    const char* problem;
};

// Each row makes one change, so the message can only come from that. The misspelt field is added
// beside the correct one, which shows that unknown names are refused and not ignored. 4294967296
// is 2 to the 32nd and would become 0 if it were cut to 32 bits before the range check.
const document_case document_cases[] = {
    {"later_version", [](document& d) { d["version"] = 2; }, "version: 2 is not a version this program reads (1)"},
    {"no_version", [](document& d) { d.erase("version"); }, "version: missing"},
    {"missing_height", [](document& d) { d["room"].erase("height_m"); }, "room.height_m: missing"},
    {"misspelt_field", [](document& d) { d["run"]["solution"] = 3; }, "run.solution: no such field"},
    {"length_as_text", [](document& d) { d["room"]["length_m"] = "5.0"; },
     "room.length_m: expected a number, or the bits of a float as {\"bits\": \"0x7fc00000\"}"},
    {"short_bits",
     [](document& d) {
         // A list holding one pair whose first part is a string becomes an object in nlohmann,
         // here {"bits": "0x7fc0"}, with four digits where eight are needed.
         d["room"]["length_m"] = {{"bits", "0x7fc0"}};
     },
     "room.length_m.bits: expected \"0x\" and eight hexadecimal digits"},
    {"solutions_with_a_fraction", [](document& d) { d["run"]["solutions"] = 2.5; },
     "run.solutions: expected a whole number from -2147483648 to 2147483647"},
    {"count_beyond_32_bits", [](document& d) { d["names"]["count"] = 4294967296LL; },
     "names.count: expected a whole number from -2147483648 to 2147483647"},
    {"unknown_rule",
     [](document& d) { d["independent_loudspeakers"]["entries"][1]["constrain_to_listener"]["z"] = "sideways"; },
     "independent_loudspeakers.entries[1].constrain_to_listener.z: \"sideways\" is none of none, minimum, maximum, "
     "both"},
    {"unknown_mode_word", [](document& d) { d["dependent_loudspeakers"]["entries"][0]["mode"] = {"mirror_w"}; },
     "dependent_loudspeakers.entries[0].mode[0]: \"mirror_w\" is none of displaced, mirror_x, mirror_y, mirror_z, "
     "phase_inverted, mirror_about_listener, centre_front"},
    {"switch_as_text", [](document& d) { d["run"]["extreme_starts"] = "yes"; },
     "run.extreme_starts: expected true or false"},
    {"eleven_entries",
     [](document& d) {
         // A reference, so that the entry is added to the document itself. The encoder writes all
         // 10 entries of the table whatever the count is, so one more makes 11.
         auto& entries = d["dependent_loudspeakers"]["entries"];
         entries.push_back(entries[0]);
     },
     "dependent_loudspeakers.entries: lists 11 entries, more than the 10 the table holds"},
    {"fewer_entries_than_in_use",
     [](document& d) {
         // Keeps entries 0 and 1 while the count stays 3. Leaving out unused entries is allowed,
         // but the third is in use.
         auto& entries = d["independent_loudspeakers"]["entries"];
         entries.erase(entries.begin() + 2, entries.end());
     },
     "independent_loudspeakers.entries: lists 2 entries, fewer than the count 3"},
    {"name_of_25_bytes", [](document& d) { d["names"]["entries"][3] = "abcdefghijklmnopqrstuvwxy"; },
     "names.entries[3]: \"abcdefghijklmnopqrstuvwxy\" is longer than 24 bytes"},
    {"name_with_a_zero_byte", [](document& d) { d["names"]["entries"][3] = std::string("ab\0cd", 5); },
     "names.entries[3]: a text holds no zero byte; give such an entry in its hex form"},
    {"hex_name_too_short",
     [](document& d) {
         // Becomes the object {"hex": "4142"}, two bytes where the full entry of 25 is required; a
         // short hex name is not padded with zeros.
         d["names"]["entries"][4] = {{"hex", "4142"}};
     },
     "names.entries[4].hex: expected 50 hexadecimal digits, the 25 bytes"},
    {"not_an_object", [](document& d) { d = document::array(); }, "The document: expected an object"},
};

// Feeds each edited document to the decoder as text, the way a file would arrive.
class document_refusals : public testing::TestWithParam<document_case> {};

// A document that does not say a configuration in the readable form is refused naming the
// field and what it needs, and the data is left as it was.
TEST_P(document_refusals, refused_naming_the_field) {
    // The unedited document is one the decoder accepts, which the every_field_distinct row of the
    // round trip shows for this same data.
    document d = document::parse(encode_configuration_json(test::valid_file_data(3)));
    GetParam().change(d);
    // Other data than the document's, so that a partial load before the refusal would be noticed.
    const configuration_file_data before = test::valid_file_data(8);
    configuration_file_data data = before;
    std::string problem;
    EXPECT_EQ(decode_configuration_json(d.dump(2), data, &problem), load_result::incorrect_format);
    EXPECT_EQ(problem, GetParam().problem);
    EXPECT_EQ(encode_configuration(data), encode_configuration(before));
}

INSTANTIATE_TEST_SUITE_P(cases, document_refusals, testing::ValuesIn(document_cases),
                         testing::PrintToStringParamName());

// Raw text, for faults that editing a parsed document cannot produce: broken syntax, bytes that
// are not UTF-8, or a key given twice in one object.
struct text_case {
    const char* name;
    const char* text;
    const char* problem;
};

// What follows "Not valid JSON:" carries the parser's own wording and position, so these rows
// depend on the nlohmann library. Columns count from 1: the unfinished text has 14 characters and
// fails at 15. The doubled_key text also lacks the width and much else, yet the doubled key is
// what gets reported, so that check comes before the one for missing fields. 1e39 would fit a
// double but exceeds the largest float, about 3.4e38.
const text_case text_cases[] = {
    {"unfinished", "{\"version\": 1,",
     "Not valid JSON: parse error at line 1, column 15: syntax error while parsing "
     "object key - unexpected end of input; expected string literal"},
    {"doubled_key", "{\"version\": 1, \"room\": {\"length_m\": 5, \"length_m\": 6}}", "room.length_m: given twice"},
    {"doubled_key_in_a_list", "{\"names\": {\"entries\": [\"a\", {\"hex\": \"00\", \"hex\": \"00\"}]}}",
     "names.entries[1].hex: given twice"},
    {"beyond_a_float", "{\"version\": 1, \"room\": {\"length_m\": 1e39}}",
     "Not valid JSON: number overflow parsing '1e39'"},
    {"not_utf8", "{\"version\": 1, \"names\": \"\xff\"}",
     "Not valid JSON: parse error at line 1, column 26: syntax error while parsing value - invalid string: "
     "ill-formed UTF-8 byte"},
    {"empty", "",
     "Not valid JSON: parse error at line 1, column 1: syntax error while parsing value - unexpected end "
     "of input; expected '[', '{', or a literal"},
};

class text_refusals : public testing::TestWithParam<text_case> {};

// Text that is not JSON, or names a key twice, is refused saying where.
TEST_P(text_refusals, refused_saying_where) {
    configuration_file_data data = test::valid_file_data(8);
    std::string problem;
    EXPECT_EQ(decode_configuration_json(GetParam().text, data, &problem), load_result::incorrect_format);
    EXPECT_EQ(problem, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(cases, text_refusals, testing::ValuesIn(text_cases), testing::PrintToStringParamName());

// A file name and whether it should select the readable form.
struct extension_case {
    const char* name;
    const char* file;
    bool readable;
};

// Saves, inspects the bytes on disk and loads again, all under the one name.
class chosen_by_extension : public testing::TestWithParam<extension_case> {};

// The name chooses the form, ".json" in any case the readable one; either loads back as saved.
TEST_P(chosen_by_extension, saved_and_loaded_in_the_form_the_name_says) {
    test::temp_directory dir;
    const std::string path = dir.file(GetParam().file);
    const configuration_file_data data = wizard_data();
    std::string problem;
    ASSERT_TRUE(save_configuration_any(path, data, &problem)) << problem;
    EXPECT_EQ(is_json_configuration_path(path), GetParam().readable);
    // Looks at the bytes themselves. Loading alone would not do, since a save and a load that
    // chose the same wrong form would still agree with each other.
    EXPECT_EQ(test::read_file(path),
              GetParam().readable ? encode_configuration_json(data) : encode_configuration(data));
    // Starts from different data, so a load that reported success without filling anything in
    // would fail the comparison.
    configuration_file_data loaded = test::valid_file_data(8);
    ASSERT_EQ(load_configuration_any(path, loaded, &problem), load_result::ok) << problem;
    // Both forms are compared through the .roi encoding, which serves as the common measure.
    EXPECT_EQ(encode_configuration(loaded), encode_configuration(data));
}

// Only the last extension counts, so "room.json.roi" is a .roi, and "json" without a dot has no
// extension at all.
INSTANTIATE_TEST_SUITE_P(names, chosen_by_extension,
                         testing::Values(extension_case{"json", "room.json", true},
                                         extension_case{"upper_case_json", "ROOM.JSON", true},
                                         extension_case{"mixed_case_json", "room.Json", true},
                                         extension_case{"roi", "room.roi", false},
                                         extension_case{"json_inside_the_name", "room.json.roi", false},
                                         extension_case{"no_extension", "json", false}),
                         testing::PrintToStringParamName());

// A file larger than any configuration is refused without being parsed; a folder and a FIFO
// are refused as no files, and a missing file cannot be opened.
TEST(configuration_json_file, size_cap_and_kinds_refused) {
    test::temp_directory dir;
    const std::string large = dir.file("large.json");
    // A valid document followed by spaces, which JSON allows at the end. Nothing but the size can
    // be the reason for refusing it.
    test::write_file(large, encode_configuration_json(default_data()) + std::string(configuration_json_read_cap, ' '));
    configuration_file_data data = default_data();
    std::string problem;
    EXPECT_EQ(load_configuration_json(large, data, &problem), load_result::incorrect_format);
    // The number is 256 times 1024, written out here and not taken from
    // configuration_json_read_cap.
    EXPECT_EQ(problem, "It holds more than 262144 bytes, more than any configuration needs");

    const std::string fifo = dir.file("fifo.json");
    // The FIFO has no writer, so an ordinary blocking open for reading would wait without end; the
    // test finishes only if the load finds out the kind of file without doing that.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(load_configuration_json(fifo, data, &problem), load_result::incorrect_format);
    EXPECT_EQ(problem, fifo + " is a FIFO, not a file");
    // A folder exists but is no configuration, so it counts as a wrong format; cannot_open is kept
    // for the missing file below.
    EXPECT_EQ(load_configuration_json(dir.path().string(), data, &problem), load_result::incorrect_format);
    EXPECT_EQ(load_configuration_json(dir.file("missing.json"), data, &problem), load_result::cannot_open);
    // The caller can read the cause from errno after cannot_open. Keep this directly after the
    // load, as another call in between could overwrite it.
    EXPECT_EQ(errno, ENOENT);
    // One check for all four refusals above, since they were given the same data.
    EXPECT_EQ(encode_configuration(data), encode_configuration(default_data()));
}

// Saving over a FIFO is refused by the atomic writer, which leaves it a FIFO.
TEST(configuration_json_file, save_refuses_a_fifo) {
    test::temp_directory dir;
    const std::string fifo = dir.file("fifo.json");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string problem;
    // The default data is valid, so the target is the only reason for the save to fail.
    EXPECT_FALSE(save_configuration_json(fifo, default_data(), &problem));
    EXPECT_FALSE(problem.empty());
    // Asks for the kind of file without opening it, so it cannot block. A writer that renamed a
    // finished temporary file over the target would have left a regular file here.
    struct stat st {};
    ASSERT_EQ(stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace
}  // namespace tessaly

namespace tessaly {
namespace {

// Seats are written only when defined, with the mode as a word; a seat that leaves the room
// and a list of nine offsets are refused naming the seats.
TEST(configuration_json, seats_written_only_when_defined_and_checked) {
    // The whole section has to be absent, not present with a count of zero.
    EXPECT_EQ(encode_configuration_json(default_data()).find("listening_seats"), std::string::npos);
    const std::string text = encode_configuration_json(seated_data());
    // Searches the text as written, so the space after the colon matters.
    EXPECT_NE(text.find("\"error_of_seats\": \"worst\""), std::string::npos) << text;
    configuration_file_data out{};
    std::string problem;
    configuration_file_data outside = seated_data();
    // 40 m is far more than the 5.791 m length of the default room. Index 2 is the third seat,
    // which the message below calls "Seat 3".
    outside.room.seats.offset[2][0] = 40.0f;
    EXPECT_EQ(decode_configuration_json(encode_configuration_json(outside), out, &problem),
              load_result::incorrect_format);
    EXPECT_NE(problem.find("listening_seats: Seat 3"), std::string::npos) << problem;
    configuration_file_data nine = seated_data();
    // Eight seats are encoded, and the ninth is then spliced in as text. Seats beyond the three
    // set by seated_data keep what the default data holds.
    nine.room.seats.count = 8;
    std::string many = encode_configuration_json(nine);
    const std::size_t list = many.find("\"offsets_m\": [");
    // Without this stop a failed search would go on unnoticed: npos plus the 14 characters of the
    // searched text wraps round to 13, and the seat would be inserted near the start of the
    // document.
    ASSERT_NE(list, std::string::npos);
    // Goes in directly after the opening bracket, with its own trailing comma, so the text stays
    // valid JSON and the length of the list is what is refused.
    many.insert(list + std::string("\"offsets_m\": [").size(), "{\"x\": 0, \"y\": 0, \"z\": 0}, ");
    EXPECT_EQ(decode_configuration_json(many, out, &problem), load_result::incorrect_format);
    EXPECT_NE(problem.find("listening_seats.offsets_m"), std::string::npos) << problem;
}

}  // namespace
}  // namespace tessaly
