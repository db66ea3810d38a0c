// Copyright (c) QuorinXDE developers.

#include <Exchange_StorageApplication.hxx>

#include <BaseXDE_ApplicationLock.hxx>

#include <BinXCAFDrivers.hxx>
#include <Message_Messenger.hxx>
#include <NCollection_List.hxx>
#include <PCDM_Reader.hxx>
#include <PCDM_StorageDriver.hxx>
#include <XCAFApp_Application.hxx>
#include <XmlXCAFDrivers.hxx>

#include <mutex>

namespace quorin {

namespace {

void KeepStorageDrivers (const opencascade::handle<TDocStd_Application>& theApp)
{
  static NCollection_List<opencascade::handle<Standard_Transient>>* const aKept =
    new NCollection_List<opencascade::handle<Standard_Transient>>();
  for (const char* aFormat : {"BinXCAF", "XmlXCAF"})
  {
    aKept->Append (theApp->ReaderFromFormat (aFormat));
    aKept->Append (theApp->WriterFromFormat (aFormat));
  }
}

} // namespace

opencascade::handle<TDocStd_Application> Exchange_StorageApplication::Get()
{
  static std::once_flag                    aFormatsDefined;
  opencascade::handle<XCAFApp_Application> anApp;
  {
    // The application is made, and its formats defined, under the lock its other users take.
    const BaseXDE_ApplicationLock aLock;
    anApp = XCAFApp_Application::GetApplication();
  }
  std::call_once (aFormatsDefined, [&anApp]() {
    const BaseXDE_ApplicationLock aLock;
    BinXCAFDrivers::DefineFormat (anApp);
    XmlXCAFDrivers::DefineFormat (anApp);
    if (!anApp->MessageDriver().IsNull())
    {
      anApp->MessageDriver()->ChangePrinters().Clear();
    }
    KeepStorageDrivers (anApp);
  });
  return anApp;
}

std::string Exchange_StorageApplication::ReaderStatusText (PCDM_ReaderStatus theStatus)
{
  switch (theStatus)
  {
    case PCDM_RS_NoDriver:
    case PCDM_RS_UnknownFileDriver:
    case PCDM_RS_FormatFailure:
    case PCDM_RS_UnrecognizedFileFormat:
    case PCDM_RS_TypeFailure:
    case PCDM_RS_TypeNotFoundInSchema:
    case PCDM_RS_NoVersion:
    case PCDM_RS_WrongResource: return "not an XCAF document of a known storage format";
    case PCDM_RS_OpenError:
    case PCDM_RS_PermissionDenied:
    case PCDM_RS_UnknownDocument: return "the file cannot be opened";
    case PCDM_RS_NoDocument:
    case PCDM_RS_MakeFailure:
    case PCDM_RS_ReaderException:
    case PCDM_RS_DriverFailure: return "the document is damaged or incomplete";
    default: return "Open CASCADE's document reader failed with status " + std::to_string (static_cast<int> (theStatus));
  }
}

std::string Exchange_StorageApplication::StoreStatusText (PCDM_StoreStatus theStatus)
{
  switch (theStatus)
  {
    case PCDM_SS_WriteFailure: return "the file cannot be written";
    case PCDM_SS_DriverFailure:
    case PCDM_SS_UnrecognizedFormat: return "no storage driver for the format";
    default: return "Open CASCADE's document writer failed with status " + std::to_string (static_cast<int> (theStatus));
  }
}

} // namespace quorin
