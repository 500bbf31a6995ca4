// Native dialogs: open, save (GTK file chooser) and message. A file the user picks
// becomes readable and writable by the text-file operations for the rest of the run.
#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/plugins/op_args.h"
#include "shell/plugins/plugins.h"

namespace kobu::plugins {

namespace {

// One entry of the `filters` argument. Extensions come without a dot: file_dialog puts "*." before
// each.
struct Filter {
  std::string name;
  std::vector<std::string> extensions;
};

void decode(const typed_json::Value& v, Filter& f) {
  typed_json::Record r(v, "DialogFilter");
  r.field("name", f.name).field("extensions", f.extensions);
  r.finish();
}

// What the response handler needs after file_dialog has returned. `multiple` and `directory` stay
// false when `save` is true.
struct Pending {
  std::shared_ptr<base::Responder> responder;
  bool multiple = false;
  bool directory = false;
  bool save = false;
};

// Null when no window has this label; the dialog then opens without a parent.
GtkWindow* parent_of(shell::App& app, const std::string& label) {
  shell::Window* window = app.window(label);
  return window ? GTK_WINDOW(window->native_window()) : nullptr;
}

// Takes over a GLib string and frees it after copying; null becomes an empty string.
std::string str(gchar* owned) {
  std::string out = owned ? owned : "";
  g_free(owned);
  return out;
}

// Answers the page once the user is done: an array of paths if `multiple` was asked, even for one
// file, else a single string. Any response but accept, such as cancel or closing the window, gives
// JSON null.
void on_chooser_response(GtkDialog* dialog, gint response, gpointer data) {
  // Takes back the object that file_dialog released into the signal, so it is freed on return. The
  // dialog is destroyed below, so this must run once per dialog.
  std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  nlohmann::json answer = nullptr;
  if (response == GTK_RESPONSE_ACCEPT) {
    const auto& scopes = permission_authority()->scopes();
    GSList* files = gtk_file_chooser_get_filenames(chooser);
    std::vector<std::string> paths;
    for (GSList* l = files; l; l = l->next) {
      paths.push_back(str(static_cast<gchar*>(l->data)));
    }
    // Frees the list nodes only; str has already freed each name.
    g_slist_free(files);
    // A picked folder adds nothing to the scopes. Files are added before the answer goes out, so
    // the page can use a path as soon as it has it.
    if (!pending->directory) {
      for (const std::string& p : paths) scopes->add_picked_file(p);
    }
    if (pending->multiple) {
      answer = paths;
    } else if (!paths.empty()) {
      answer = paths.front();
    }
  }
  gtk_widget_destroy(GTK_WIDGET(dialog));
  pending->responder->resolve(to_json_text(answer));
}

// Splits the path at its last slash: "/home/a/notes.txt" gives folder "/home/a" and name
// "notes.txt", while "/home/a/" gives the folder alone. A bare "notes.txt" has no folder: a save
// dialog suggests it as the name, an open dialog ignores it.
void apply_default_path(GtkFileChooser* chooser, const std::string& path, bool save) {
  if (path.empty()) return;
  std::string dir, name = path;
  if (size_t slash = path.rfind('/'); slash != std::string::npos) {
    // For "/notes.txt" the part before the slash is empty, so the root is named outright.
    dir = slash == 0 ? "/" : path.substr(0, slash);
    name = path.substr(slash + 1);
  }
  if (!dir.empty()) gtk_file_chooser_set_current_folder(chooser, dir.c_str());
  // A save name may belong to a file that does not exist yet, so it is typed in as text; opening
  // selects an existing file by its full path.
  if (save && !name.empty()) {
    gtk_file_chooser_set_current_name(chooser, name.c_str());
  } else if (!save && !name.empty() && !dir.empty()) {
    gtk_file_chooser_select_filename(chooser, path.c_str());
  }
}

// Builds and shows the chooser, then returns without waiting; on_chooser_response gives the answer
// later.
void file_dialog(shell::App& app, const shell::OperationCall& call, bool save) {
  OpArgs args(call);
  std::optional<std::string> title, default_path;
  std::optional<bool> multiple, directory;
  std::optional<std::vector<Filter>> filters;
  if (!args.get("title", title) || !args.get("defaultPath", default_path) ||
      !args.get("filters", filters) || !args.get("multiple", multiple) ||
      !args.get("directory", directory)) {
    return;
  }
  auto pending = std::make_unique<Pending>();
  pending->responder = call.responder;
  pending->save = save;
  // A save dialog picks one file, so both options are dropped for it.
  pending->multiple = !save && multiple.value_or(false);
  pending->directory = !save && directory.value_or(false);

  GtkFileChooserAction action = save ? GTK_FILE_CHOOSER_ACTION_SAVE
                                : pending->directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                     : GTK_FILE_CHOOSER_ACTION_OPEN;
  const char* accept = save ? "_Save" : "_Open";
  GtkWidget* dialog = gtk_file_chooser_dialog_new(
      title ? title->c_str() : (save ? "Save File" : "Open File"),
      parent_of(app, call.window_label), action, "_Cancel", GTK_RESPONSE_CANCEL, accept,
      GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_select_multiple(chooser, pending->multiple);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  if (save) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  for (const Filter& f : filters.value_or(std::vector<Filter>{})) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, f.name.c_str());
    for (const std::string& ext : f.extensions) {
      // Patterns are case-sensitive, so "Png" adds "*.png" and "*.PNG"; a file ending in ".Png"
      // still does not match. An extension without letters, such as "7", gives the same text twice
      // and is added once.
      std::string lower, upper;
      for (char c : ext) {
        lower += static_cast<char>(g_ascii_tolower(c));
        upper += static_cast<char>(g_ascii_toupper(c));
      }
      gtk_file_filter_add_pattern(filter, ("*." + lower).c_str());
      if (upper != lower) gtk_file_filter_add_pattern(filter, ("*." + upper).c_str());
    }
    // The chooser takes ownership of the filter, so it is not released here.
    gtk_file_chooser_add_filter(chooser, filter);
  }
  apply_default_path(chooser, default_path.value_or(""), save);
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  // From here the handler owns the pending state; it is connected before the dialog is shown.
  g_signal_connect(dialog, "response", G_CALLBACK(on_chooser_response), pending.release());
  gtk_widget_show(dialog);
}

// Shows a message with one button and answers true if it was pressed, false if the dialog was
// closed another way.
void message_dialog(shell::App& app, const shell::OperationCall& call) {
  OpArgs args(call);
  std::string message;
  std::optional<std::string> title, kind, ok_label;
  if (!args.get("message", message) || !args.get("title", title) || !args.get("kind", kind) ||
      !args.get("okLabel", ok_label)) {
    return;
  }
  // A missing or unknown kind stays at info.
  GtkMessageType type = GTK_MESSAGE_INFO;
  if (kind == "warning") type = GTK_MESSAGE_WARNING;
  if (kind == "error") type = GTK_MESSAGE_ERROR;
  // The message goes through "%s", so a percent sign in it is shown as text and not read as a
  // format.
  GtkWidget* dialog = gtk_message_dialog_new(parent_of(app, call.window_label),
                                             GTK_DIALOG_MODAL, type, GTK_BUTTONS_NONE, "%s",
                                             message.c_str());
  gtk_dialog_add_button(GTK_DIALOG(dialog), ok_label ? ok_label->c_str() : "_OK", GTK_RESPONSE_OK);
  if (title) gtk_window_set_title(GTK_WINDOW(dialog), title->c_str());
  // GTK carries only a raw pointer, so a heap copy of the shared pointer keeps the responder alive
  // until the handler deletes it.
  auto* responder = new std::shared_ptr<base::Responder>(call.responder);
  g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* d, gint response, gpointer data) {
                     std::unique_ptr<std::shared_ptr<base::Responder>> r(
                         static_cast<std::shared_ptr<base::Responder>*>(data));
                     gtk_widget_destroy(GTK_WIDGET(d));
                     (*r)->resolve(response == GTK_RESPONSE_OK ? "true" : "false");
                   }),
                   responder);
  gtk_widget_show(dialog);
}

}  // namespace

// The operations keep a plain pointer to the app, so it must outlive them.
shell::Plugin dialog_plugin() {
  return {"dialog", [](shell::PluginContext& context) {
            shell::App* app = &context.app();
            shell::register_operation("dialog.open", [app](const shell::OperationCall& call) {
              file_dialog(*app, call, false);
            });
            shell::register_operation("dialog.save", [app](const shell::OperationCall& call) {
              file_dialog(*app, call, true);
            });
            shell::register_operation("dialog.message", [app](const shell::OperationCall& call) {
              message_dialog(*app, call);
            });
          }};
}

}  // namespace kobu::plugins
