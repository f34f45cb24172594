// tessaly-batch --view, run as a user runs it: the pictures it writes, read back as images,
// and its refusals when the preference files or the picture file are not usable.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <QColor>
#include <QImage>
#include <cstdio>
#include <string>
#include <vector>

#include "app/batch_process.h"
#include "config/configuration_file.h"
#include "display/preference_files.h"

namespace tessaly {
namespace {

// A batch directory holding everything the window would find at its start.
class view_dir : public batch_dir {
public:
    view_dir() {
        copy_from_run_directory(colours_file_name);
        copy_from_run_directory(names_file_name);
    }
    std::string file(const std::string& name) const { return path() + "/" + name; }
};

QRgb as_rgb(colour c) {
    return qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

bool image_has_colour(const QImage& image, QRgb wanted) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF)) return true;
    return false;
}

bool single_colour(const QImage& image) {
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first) return false;
    return true;
}

// A run leaves its temporary results file, named tsy..., in the directory's TMPDIR (where Qt
// may also keep a runtime directory of its own).
bool no_temporary_results(const view_dir& dir) {
    DIR* d = opendir((dir.path() + "/tmp").c_str());
    if (!d) return false;
    int entries = 0;
    while (const dirent* e = readdir(d)) entries += std::string(e->d_name).rfind("tsy", 0) == 0;
    closedir(d);
    return entries == 0;
}

// The start-up screen at a size of its own: an image of exactly that size, in the "Color"
// scheme of colors.ini, with the wallpaper's logo colour and the text colour on the
// background, and nothing run for it.
TEST(batch_view_cli, startup_screen_as_png) {
    view_dir dir;
    colour_file_contents stored;
    ASSERT_TRUE(read_colour_file(dir.file(colours_file_name), stored));

    const outcome o = dir.run({"--view", "98", "--output", "start.png", "--size", "800x600"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(o.out.empty()) << o.out;
    const QImage image(QString::fromStdString(dir.file("start.png")));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 800);
    EXPECT_EQ(image.height(), 600);
    // Below the last row of diffusers lies bare background.
    EXPECT_EQ(image.pixel(2, 590) & 0xFFFFFF, as_rgb(stored.colours.background) & 0xFFFFFF);
    EXPECT_TRUE(image_has_colour(image, as_rgb(stored.colours.logo))) << "no wallpaper";
    EXPECT_TRUE(image_has_colour(image, as_rgb(stored.colours.text))) << "no text";
    EXPECT_TRUE(no_temporary_results(dir));
}

// The Data view of a short run: the run's summary on stdout as without --view, then an image
// of the default size that is not one flat colour.
TEST(batch_view_cli, data_view_after_a_short_run) {
    view_dir dir;
    const outcome o = dir.run({"--view", "301", "--output", "data.png", "--solutions", "1", "--no-confirm",
                               "--iterations", "10", "--repeatable", "--quiet"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(lines_of(o.out).at(0), "Optimization has finished");
    const QImage image(QString::fromStdString(dir.file("data.png")));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 1280);
    EXPECT_EQ(image.height(), 800);
    EXPECT_FALSE(single_colour(image));
    EXPECT_FALSE(no_temporary_results(dir)) << "the run made no results file";
}

// A name ending in ".pdf" (any case) gives a PDF file; here the error graph of one evaluation.
TEST(batch_view_cli, error_graph_of_an_evaluation_as_pdf) {
    view_dir dir;
    const outcome o =
        dir.run({"--view", "307", "--output", "graph.PDF", "--evaluate", "1.2,0.8,0.305;3.0,2.1335,1.14", "--quiet"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(file_text(dir.file("graph.PDF")).rfind("%PDF", 0), 0u);
}

// The GRP view of one evaluation: the reflection points in the text colour of colors.ini.
TEST(batch_view_cli, grp_view_of_an_evaluation) {
    view_dir dir;
    colour_file_contents stored;
    ASSERT_TRUE(read_colour_file(dir.file(colours_file_name), stored));
    const outcome o = dir.run(
        {"--view", "306", "--output", "grp.png", "--size", "800x600", "--evaluate", "1.2,0.8,0.305;3.0,2.1335,1.14"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.err.find("View 306 (800x600) saved to grp.png"), std::string::npos) << o.err;
    const QImage image(QString::fromStdString(dir.file("grp.png")));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 800);
    EXPECT_TRUE(image_has_colour(image, as_rgb(stored.colours.text))) << "no text";
}

// The configuration report needs no run: it is drawn from the configuration given with
// --config (or the default one), nothing is run and nothing is printed on stdout; another
// room gives another picture, the same one the same picture.
TEST(batch_view_cli, configuration_report_without_a_run) {
    view_dir dir;
    colour_file_contents stored;
    ASSERT_TRUE(read_colour_file(dir.file(colours_file_name), stored));
    const outcome saved = dir.run({"--save-config", "default.roi", "--quiet"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    configuration_file_data data{};
    ASSERT_EQ(load_configuration_file(dir.file("default.roi"), data), load_result::ok);
    data.room.room_dimensions[0] = 8.0f;
    ASSERT_TRUE(save_configuration_file(dir.file("long.roi"), data));

    const outcome o = dir.run({"--view", "304", "--output", "default.png", "--size", "800x600"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(o.out.empty()) << o.out;
    EXPECT_NE(o.err.find("View 304 (800x600) saved to default.png"), std::string::npos) << o.err;
    EXPECT_TRUE(no_temporary_results(dir));
    const QImage image(QString::fromStdString(dir.file("default.png")));
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image_has_colour(image, as_rgb(stored.colours.text))) << "no text";

    const outcome same =
        dir.run({"--view", "304", "--output", "same.png", "--size", "800x600", "--quiet", "--config", "default.roi"});
    ASSERT_EQ(same.status, 0) << same.err;
    const outcome longer =
        dir.run({"--view", "304", "--output", "long.png", "--size", "800x600", "--quiet", "--config", "long.roi"});
    ASSERT_EQ(longer.status, 0) << longer.err;
    EXPECT_EQ(QImage(QString::fromStdString(dir.file("same.png"))), image);
    EXPECT_NE(QImage(QString::fromStdString(dir.file("long.png"))), image);
    EXPECT_TRUE(no_temporary_results(dir));
}

// A configuration file that cannot be read is refused as without --view: status 2, no picture.
TEST(batch_view_cli, configuration_report_of_a_missing_file) {
    view_dir dir;
    const outcome o = dir.run({"--view", "304", "--output", "c.png", "--config", "none.roi"});
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("none.roi"), std::string::npos) << o.err;
    EXPECT_TRUE(file_text(dir.file("c.png")).empty());
}

// The wizard report is refused before anything is read or run: status 2 and the reason.
TEST(batch_view_cli, wizard_report_is_refused) {
    view_dir dir;
    const outcome o = dir.run({"--view", "305", "--output", "w.png"});
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("--view 305: the wizard report exists only in the window session that ran the wizard"),
              std::string::npos)
        << o.err;
    EXPECT_TRUE(o.out.empty()) << o.out;
    EXPECT_TRUE(file_text(dir.file("w.png")).empty());
    EXPECT_TRUE(no_temporary_results(dir));
}

struct wallpaper_case {
    const char* name;
    const char* view;
    int32_t more_wallpaper;
    bool wallpaper_shown;
};

// The wallpaper goes under a screen as the window's paint puts it there: always under the
// start-up screen, under the Data view and the configuration report only with "More
// Wallpaper" on, never under the graph.
TEST(batch_view_cli, wallpaper_follows_the_window_rule) {
    const wallpaper_case cases[] = {
        {"startup_without_more_wallpaper", "98", 0, true},
        {"data_view_with_more_wallpaper", "301", 1, true},
        {"data_view_without_more_wallpaper", "301", 0, false},
        {"configuration_report_with_more_wallpaper", "304", 1, true},
        {"configuration_report_without_more_wallpaper", "304", 0, false},
        {"error_graph_with_more_wallpaper", "307", 1, false},
    };
    for (const wallpaper_case& c : cases) {
        SCOPED_TRACE(c.name);
        view_dir dir;
        colour_file_contents stored;
        ASSERT_TRUE(read_colour_file(dir.file(colours_file_name), stored));
        ASSERT_NE(stored.colours.logo, stored.colours.background);
        ASSERT_NE(stored.colours.logo, stored.colours.text);
        ASSERT_NE(stored.colours.logo, stored.colours.best);
        stored.flags.more_wallpaper = c.more_wallpaper;
        ASSERT_TRUE(write_colour_file(dir.file(colours_file_name), stored));

        std::vector<std::string> args = {"--view", c.view, "--output", "view.png", "--size", "640x400", "--quiet"};
        const std::string view = c.view;
        if (view != "98" && view != "304") args.insert(args.end(), {"--evaluate", "1.2,0.8,0.305;3.0,2.1335,1.14"});
        const outcome o = dir.run(args);
        ASSERT_EQ(o.status, 0) << o.err;
        const QImage image(QString::fromStdString(dir.file("view.png")));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image_has_colour(image, as_rgb(stored.colours.logo)), c.wallpaper_shown);
    }
}

struct missing_case {
    const char* name;
    const char* removed;
};

// Without either preference file nothing is drawn or run: status 2 and a message naming the
// file that is missing.
TEST(batch_view_cli, missing_preference_file_is_refused) {
    const missing_case cases[] = {
        {"no_colours", colours_file_name},
        {"no_names", names_file_name},
    };
    for (const missing_case& c : cases) {
        SCOPED_TRACE(c.name);
        view_dir dir;
        ASSERT_EQ(std::remove(dir.file(c.removed).c_str()), 0);
        const outcome o = dir.run({"--view", "301", "--output", "data.png", "--solutions", "1"});
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.err.find(std::string("Can not read ") + c.removed), std::string::npos) << o.err;
        EXPECT_TRUE(o.out.empty()) << o.out;
        EXPECT_TRUE(file_text(dir.file("data.png")).empty());
        EXPECT_TRUE(no_temporary_results(dir));
    }
}

// A picture that cannot be written ends with status 5 and names it; one whose directory is
// missing is refused before anything runs.
TEST(batch_view_cli, unwritable_picture) {
    view_dir dir;
    ASSERT_EQ(mkdir(dir.file("taken.png").c_str(), 0700), 0);
    const outcome taken = dir.run({"--view", "98", "--output", dir.file("taken.png")});
    EXPECT_EQ(taken.status, 5);
    EXPECT_NE(taken.err.find(dir.file("taken.png")), std::string::npos) << taken.err;

    const outcome no_dir = dir.run({"--view", "301", "--output", dir.file("none/data.png")});
    EXPECT_EQ(no_dir.status, 2);
    EXPECT_NE(no_dir.err.find(dir.file("none")), std::string::npos) << no_dir.err;
    EXPECT_TRUE(no_dir.out.empty()) << no_dir.out;
    EXPECT_TRUE(no_temporary_results(dir));
}

// The start-up screen shows nothing of a configuration, yet one that is given is read: a
// damaged or missing file is reported with status 2 and no picture is made; a sound one
// draws as without it.
TEST(batch_view_cli, startup_screen_reads_the_given_configuration) {
    view_dir dir;
    write_file(dir.file("damaged.roi"), "not a configuration");
    const outcome damaged = dir.run({"--view", "98", "--output", "s.png", "--config", "damaged.roi"});
    EXPECT_EQ(damaged.status, 2);
    EXPECT_EQ(damaged.err.rfind("tessaly-batch: The configuration file damaged.roi ", 0), 0u) << damaged.err;
    EXPECT_TRUE(file_text(dir.file("s.png")).empty());

    const outcome missing = dir.run({"--view", "98", "--output", "s.png", "--config", "absent.roi"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "tessaly-batch: Cannot open the configuration file absent.roi: No such file or directory\n");

    ASSERT_EQ(dir.run({"--save-config", dir.file("room.roi"), "--quiet"}).status, 0);
    const outcome sound = dir.run({"--view", "98", "--output", "s.png", "--config", "room.roi", "--quiet"});
    EXPECT_EQ(sound.status, 0) << sound.err;
    EXPECT_FALSE(QImage(QString::fromStdString(dir.file("s.png"))).isNull());
}

}  // namespace
}  // namespace tessaly
