// A main window on the scripted platform, started in a private application directory that
// holds copies of the shipped start-up and preference files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/configuration_file.h"
#include "define/define_state.h"
#include "optimizer/lock_service.h"
#include "resources/drawmenu.h"
#include "resources/menus.h"
#include "shell/configuration_commands.h"
#include "shell/main_window.h"
#include "support/scripted_platform.h"
#include "support/temp_directory.h"

namespace tessaly::testing {

using test::temp_directory;

// In-process locks that also write down every take and release, to check their order.
class recording_locks final : public lock_service {
public:
    struct event {
        bool take;
        int lock;
        bool operator==(const event&) const = default;
    };
    void take(int lock) override {
        mutexes_[lock].lock();
        events.push_back({true, lock});
    }
    void release(int lock) override {
        events.push_back({false, lock});
        mutexes_[lock].unlock();
    }
    std::vector<event> events;

private:
    std::recursive_mutex mutexes_[2];
};

inline const char* const shipped_files[] = {"ls_room.ini", "colors.ini", "names.ini"};

// The data files looked for in the working directory, then in a user's folder inside `root`
// (not there until a write makes it), and in no installed folder: the user's own files and an
// installed program never reach a test.
inline std::function<data_folders(const std::string&)> private_data_folders(const std::string& root) {
    return [root](const std::string& working) {
        data_folders folders;
        folders.working = working;
        folders.config_home = root + "user-config/tessaly/";
        return folders;
    };
}

class shell_test : public ::testing::Test {
protected:
    shell_test() {
        for (const char* name : shipped_files) {
            std::filesystem::copy_file(std::string(TESSALY_RUN_DIR) + "/" + name, dir.file(name));
        }
    }

    // The real start-up steps, in the private directory, with recording locks.
    startup_services startup() { return startup_with(locks_seen); }

    // The same with locks of the given kind as both sides of the shared-state locks; `seen`
    // points at them once the window has made them.
    template <class locks_type>
    startup_services startup_with(locks_type*& seen) {
        startup_services s = default_startup_services();
        const std::string app = dir.app_directory();
        s.current_directory = [app] { return app.substr(0, app.size() - 1); };
        s.find_folders = private_data_folders(app);
        s.create_locks = [&seen](message_boxes&) {
            auto locks = std::make_unique<locks_type>();
            seen = locks.get();
            created_locks c;
            c.engine_side = locks.get();
            c.window_side = locks.get();
            c.owner = std::move(locks);
            return c;
        };
        return s;
    }

    // Creates the window and runs the creation handler; shows the start screen if it worked.
    int start(startup_services s) {
        window = std::make_unique<main_window>(services, std::move(s));
        platform.window.set_events(window.get());
        const int status = window->create();
        if (status == 0) window->show_start_screen();
        return status;
    }
    void start() { ASSERT_EQ(start(startup()), 0); }

    program_state& state() { return window->state(); }
    // The configuration as it stands counts as the one last saved: a test that edits the state
    // directly, to watch it survive a command, meets no unsaved-configuration question.
    void count_configuration_as_saved() { state().saved_configuration = configuration_bytes(state()); }
    // What a configuration file of the current state holds.
    configuration_file_data current_file_data() {
        configuration_file_data data;
        data.room = state().record;
        data.settings = state().eng().settings;
        data.names = state().names();
        return data;
    }

    // The question answered OK, the wizard `choice` picked and a 6 x `width` x 2.7 m room
    // typed, with the woofer and frequency dialogs of the wizards that show them.
    void script_new_configuration(int choice, const char* width = "4.5") {
        platform.boxes.expect("Existing room configuration will be lost", box_answer::ok);
        platform.dialogs.expect("Define new configuration",
                                {"check " + std::to_string(choice), "press " + std::to_string(ctl_new_ok)});
        platform.dialogs.expect("Room dimensions", {"type 6 in 140", std::string("type ") + width + " in 141",
                                                    "type 2.7 in 142", "press " + std::to_string(ctl_define_next)});
        if (choice == wizard_stereo_woofers)
            platform.dialogs.expect("Woofer spacing",
                                    {"type 3 in 100", "type 0.2 in 102", "press " + std::to_string(ctl_define_next)});
        if (choice == wizard_subwoofer)
            platform.dialogs.expect("Frequency range of optimization", {"press " + std::to_string(ctl_frequency_ok)});
    }
    bool bar_checked(int position, int command) { return platform.window.item_checked(position, command); }

    temp_directory dir;
    scripted_platform platform{main_menu(), popup_menu(), main_accelerators()};
    platform_services services = platform.services();
    std::unique_ptr<main_window> window;
    recording_locks* locks_seen = nullptr;
};

}  // namespace tessaly::testing
