// Listening seats in the .roi: a block after the twelve only when seats are defined, read
// whole or refused, and the rule that keeps every seat in the room wherever the listener is.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "config/byte_io.h"
#include "config/configuration_file.h"
#include "config_test_records.h"

namespace tessaly {
namespace {

using test::valid_file_data;

// A usable record with a listener box of 1 to 2 m on every axis in a 5 x 4 x 3.5 m room.
configuration_file_data seated(int count) {
    configuration_file_data d = valid_file_data(3);
    d.room.room_dimensions[0] = 5.0f;
    d.room.room_dimensions[1] = 4.0f;
    d.room.room_dimensions[2] = 3.5f;
    for (int c = 0; c < 3; ++c) {
        d.room.listener.minimum[c] = 1.0f;
        d.room.listener.maximum[c] = 2.0f;
        for (independent_driver& ils : d.room.independent) {
            ils.minimum[c] = 0.5f;
            ils.maximum[c] = 1.0f;
            ils.constrain_to_listener[c] = constrain_none;
        }
    }
    d.room.seats.count = count;
    d.room.seats.mode = seats_worst;
    for (int k = 0; k < count; ++k) {
        d.room.seats.offset[k][0] = 0.1f * static_cast<float>(k);
        d.room.seats.offset[k][1] = k % 2 == 0 ? 0.6f : -0.6f;
        d.room.seats.offset[k][2] = -0.25f;
    }
    return d;
}

// Without seats the file is the twelve blocks alone, as it always was; with seats the block
// follows them and the record comes back whole.
TEST(configuration_seats, block_only_when_seats_are_defined_and_round_trips) {
    const configuration_file_data none = seated(0);
    ASSERT_EQ(decode_configuration(encode_configuration(none), *std::make_unique<configuration_file_data>()),
              load_result::ok);
    EXPECT_EQ(encode_configuration(none).size(), static_cast<std::size_t>(configuration_file_size));
    for (int count : {1, 3, max_seats}) {
        const configuration_file_data d = seated(count);
        const std::string bytes = encode_configuration(d);
        EXPECT_EQ(bytes.size(), static_cast<std::size_t>(configuration_file_size) + 20u + 12u * count);
        configuration_file_data back = seated(0);
        std::string problem;
        ASSERT_EQ(decode_configuration(bytes, back, &problem), load_result::ok) << problem;
        EXPECT_EQ(back.room.seats, d.room.seats);
        EXPECT_EQ(encode_configuration(back), bytes);
    }
}

// Bytes after the twelve blocks that are no seats block are ignored, as before, and leave no
// seats behind from the record loaded into.
TEST(configuration_seats, other_trailing_bytes_are_ignored) {
    std::string bytes = encode_configuration(seated(0)) + std::string("trailing notes of another program");
    configuration_file_data into = seated(2);
    ASSERT_EQ(decode_configuration(bytes, into), load_result::ok);
    EXPECT_EQ(into.room.seats.count, 0);
}

// A block whose magic word is there but whose rest does not hold together is refused with a
// reason, and the record loaded into is left as it was.
TEST(configuration_seats, a_damaged_block_is_refused) {
    const std::string good = encode_configuration(seated(2));
    const std::size_t head = configuration_file_size + 8;  // after the magic word
    const auto put_int = [](std::string& b, std::size_t at, int32_t v) {
        byte_writer w;
        w.put_int32(v);
        b.replace(at, 4, w.bytes());
    };
    const auto put_float = [](std::string& b, std::size_t at, float v) {
        byte_writer w;
        w.put_float(v);
        b.replace(at, 4, w.bytes());
    };
    struct damage {
        const char* name;
        std::string bytes;
        const char* says;
    };
    std::string version = good, count0 = good, count9 = good, mode = good, shorter = good.substr(0, good.size() - 4),
                longer = good + "x", nan = good, outside = good, cut = good.substr(0, head + 6);
    put_int(version, head, 2);
    put_int(count0, head + 4, 0);
    put_int(count9, head + 4, 9);
    put_int(mode, head + 8, 7);
    put_float(nan, head + 12, std::nanf(""));
    put_float(outside, head + 16, 3.5f);  // seat 1 across the width: 2 + 3.5 m leaves a 4 m room
    const damage cases[] = {
        {"version", version, "version 2"},
        {"no seats", count0, "0 seats"},
        {"nine seats", count9, "9 seats"},
        {"mode", mode, "error mode 7"},
        {"a seat missing", shorter, "bytes where 2 seats take"},
        {"a byte too many", longer, "bytes where 2 seats take"},
        {"offset not a number", nan, "not a finite length"},
        {"seat outside the room", outside, "Seat 1"},
        {"cut in its head", cut, "cut short"},
    };
    for (const damage& c : cases) {
        configuration_file_data into = seated(1);
        const configuration_file_data before = into;
        std::string problem;
        EXPECT_EQ(decode_configuration(c.bytes, into, &problem), load_result::incorrect_format) << c.name;
        EXPECT_NE(problem.find(c.says), std::string::npos) << c.name << ": " << problem;
        EXPECT_EQ(into.room.seats, before.room.seats) << c.name;
    }
}

// A seat must stay 1 mm inside the room at both ends of the listener's box on every axis.
TEST(configuration_seats, seats_stay_in_the_room_wherever_the_listener_is) {
    struct seat_case {
        float offset[3];
        bool usable;
    };
    const seat_case cases[] = {
        {{0.0f, 0.6f, 0.0f}, true},   {{-0.99f, 0.0f, 0.0f}, true},  // reaches 0.01 m
        {{-1.0f, 0.0f, 0.0f}, false}, {{0.0f, 1.99f, 0.0f}, true},   // reaches 3.99 m of 4 m
        {{0.0f, 2.0f, 0.0f}, false},  {{0.0f, 0.0f, 1.6f}, false},   // 2 + 1.6 > 3.5 m
        {{0.0f, 0.0f, -1.5f}, false},
    };
    for (const seat_case& c : cases) {
        configuration_file_data d = seated(1);
        std::memcpy(d.room.seats.offset[0], c.offset, sizeof c.offset);
        const std::string problem = seats_problem(d.room);
        EXPECT_EQ(problem.empty(), c.usable)
            << c.offset[0] << "," << c.offset[1] << "," << c.offset[2] << ": " << problem;
    }
}

}  // namespace
}  // namespace tessaly
