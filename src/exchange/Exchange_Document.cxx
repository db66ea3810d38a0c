// Copyright (c) QuorinXDE developers.

#include <Exchange_Document.hxx>

#include <Exchange_Containment.hxx>

#include <BaseXDE_ApplicationLock.hxx>
#include <BaseXDE_DocModelImpl.hxx>
#include <Base_LargeStack.hxx>

#include <Standard_Failure.hxx>
#include <TDocStd_Application.hxx>
#include <TDocStd_Document.hxx>

namespace quorin {

namespace {

const opencascade::handle<TDocStd_Document> THE_NO_DOCUMENT;

} // namespace

Exchange_Document::Exchange_Document() : myHolder (new internal::BaseXDE_DocModelImpl()) {}

Exchange_Document::Exchange_Document (const opencascade::handle<TDocStd_Document>& theOpened)
: myHolder (new internal::BaseXDE_DocModelImpl (theOpened)),
  myOpened (theOpened)
{
}

Exchange_Document Exchange_Document::Adopt (const opencascade::handle<TDocStd_Document>& theOpened)
{
  return Exchange_Document (theOpened);
}

Exchange_Document::~Exchange_Document()
{
  Release();
}

Exchange_Document::Exchange_Document (Exchange_Document&& theOther) noexcept
: myHolder (std::move (theOther.myHolder)),
  myOpened (std::move (theOther.myOpened))
{
}

Exchange_Document& Exchange_Document::operator= (Exchange_Document&& theOther) noexcept
{
  if (this != &theOther)
  {
    Release();
    myHolder = std::move (theOther.myHolder);
    myOpened = std::move (theOther.myOpened);
  }
  return *this;
}

const opencascade::handle<TDocStd_Document>& Exchange_Document::Document() const
{
  return myHolder ? myHolder->Document() : THE_NO_DOCUMENT;
}

void Exchange_Document::Release()
{
  myHolder.reset();
  if (!myOpened.IsNull() && myOpened->IsOpened())
  {
    opencascade::handle<TDocStd_Application> anApp = opencascade::handle<TDocStd_Application>::DownCast (myOpened->Application());
    if (!anApp.IsNull())
    {
      const BaseXDE_ApplicationLock aLock;
      try
      {
        Exchange_Containment::Catching ([&] { anApp->Close (myOpened); });
      }
      catch (const Standard_Failure&)
      {
        // A close that faults leaves the document as it was; nothing more can be done here.
      }
    }
  }
  // Freeing a deep assembly's nested compounds recurses once per level inside Open CASCADE.
  internal::Base_LargeStack::Run ([] (void* theDoc) { static_cast<opencascade::handle<TDocStd_Document>*> (theDoc)->Nullify(); },
                                  &myOpened);
}

} // namespace quorin
