// Another program at the other end of the X selections (PRIMARY, CLIPBOARD), as a text editor
// or terminal would be, and as a broken or hostile one might: it owns a selection and answers
// requests for it in a chosen way, or asks the owner of one for its text.
#pragma once

#include <string>
#include <vector>

#include "tests/platform/x11/peer_client.h"

namespace x11_test {

// How the peer answers requests for the selection it owns.
enum class SelectionReply {
    Utf8,        // UTF8_STRING as asked; STRING refused
    Latin1Only,  // UTF8_STRING refused, STRING given
    Never,       // no answer at all
    Huge,        // a megabyte of UTF-8 text
    WrongFormat, // the text as 32-bit items
    WrongType,   // the text under a type that is not text
};

class SelectionPeer : public PeerClient {
  public:
    SelectionPeer();
    ~SelectionPeer() override;

    // Takes `selection` ("PRIMARY" or "CLIPBOARD") over and serves `text` (UTF-8, or Latin-1 for
    // STRING) as `reply` says.
    void own(const std::string& selection, const std::string& text, SelectionReply reply);
    bool owns(const std::string& selection);
    // Asks the selection's owner for it as `target` ("UTF8_STRING", "STRING", "TARGETS"); the
    // answer arrives while the owner's dispatch runs.
    void ask(const std::string& selection, const std::string& target);
    // The answers so far: the property's bytes (32-bit items as atom names joined by spaces),
    // or "<refused>".
    std::vector<std::string> answers();
    size_t requestsServed();

  private:
    void serve(const XEvent& event) override;
    void answerRequest(const XSelectionRequestEvent& request);
    std::string readAnswer(const XSelectionEvent& answer);

    std::string text_;
    SelectionReply reply_ = SelectionReply::Utf8;
    std::vector<std::string> answers_;
    size_t requestsServed_ = 0;
};

} // namespace x11_test
