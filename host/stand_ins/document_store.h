// The stand-in host's side of moving whole documents through shared-memory
// blocks: a presentations object that opens a presentation from a block
// (IHostPresentationsOpen), the presentations it opens, which save
// themselves into new blocks (IHostPresentationShmSave) and lead to their
// document objects (IHostPresentationImpl), and documents that take a file
// name (IHostDocumentFileName). Tests program the answers and read back what
// the host was given.
//
// Every object deletes itself on its last Release; a new object holds one
// reference, its creator's. Calls come
// on the host thread; references may be dropped on any thread.
#pragma once

#include <QByteArray>

#include <string>
#include <vector>

#include "host/interfaces/pres_private_interfaces.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ref.h"

namespace stand_in {

// A presentation's document object.
class StandInDocument final : public ComObject<IHostDocumentFileName> {
 public:
  StandInDocument() = default;

  STDMETHODIMP SetFileName(LPCWSTR file_name) override;

  const std::u16string& file_name() const { return file_name_; }
  int file_name_calls() const { return file_name_calls_; }

 private:
  ~StandInDocument() override = default;

  std::u16string file_name_;
  int file_name_calls_ = 0;
};

// An opened presentation: its bytes, and its document (or none).
class StandInStoredPresentation final : public ComObject<IDispatch, IHostPresentationImpl, IHostPresentationShmSave> {
 public:
  StandInStoredPresentation(QByteArray bytes, ComRef<StandInDocument> document);

  STDMETHODIMP GetDocument(IUnknown** document) override;
  // Writes the presentation's bytes into a new block, which stays until the
  // process ends; answers the programmed failure instead when there is one.
  STDMETHODIMP SaveToShm(VARIANT* option1, VARIANT* option2, BSTR* block_name) override;

  // The object's identity (it has several IUnknown bases).
  IUnknown* unknown() { return static_cast<IDispatch*>(this); }
  const QByteArray& bytes() const { return bytes_; }
  StandInDocument* document() const { return document_.get(); }
  // What SaveToShm answers; S_OK unless set.
  void set_save_result(HRESULT hr) { save_result_ = hr; }
  int save_calls() const { return save_calls_; }
  // Whether every SaveToShm call got two missing options.
  bool save_options_missing() const { return save_options_missing_; }

 private:
  ~StandInStoredPresentation() override = default;

  QByteArray bytes_;
  ComRef<StandInDocument> document_;
  HRESULT save_result_ = S_OK;
  int save_calls_ = 0;
  bool save_options_missing_ = true;
};

// The presentations object: opens presentations from blocks.
class StandInDocumentStore final : public ComObject<IHostPresentationsOpen> {
 public:
  struct OpenCall {
    std::u16string block_name;
    bool options_missing;  // both VARIANTs were VT_ERROR with DISP_E_PARAMNOTFOUND
    LONG read_only;
    LONG untitled;
    LONG with_window;
  };

  StandInDocumentStore() = default;

  // A block that cannot be read gives E_FAIL and no presentation; otherwise
  // a new presentation of the block's bytes and the programmed result.
  STDMETHODIMP OpenFromShm(BSTR block_name, VARIANT option1, VARIANT option2, LONG read_only, LONG untitled,
                           LONG with_window, IDispatch** presentation) override;

  // What a successful read of the block answers (S_OK unless set); the
  // presentation is given all the same.
  void set_open_result(HRESULT hr) { open_result_ = hr; }
  // Whether opened presentations get a document object (they do unless set).
  void set_gives_documents(bool gives) { gives_documents_ = gives; }

  const std::vector<OpenCall>& open_calls() const { return open_calls_; }
  // The presentations opened so far, oldest first; the store holds a
  // reference to each.
  const std::vector<ComRef<StandInStoredPresentation>>& opened() const { return opened_; }

 private:
  ~StandInDocumentStore() override = default;

  HRESULT open_result_ = S_OK;
  bool gives_documents_ = true;
  std::vector<OpenCall> open_calls_;
  std::vector<ComRef<StandInStoredPresentation>> opened_;
};

}  // namespace stand_in
