#pragma once

#include "qmlgui/model/FaceSelectionModel.h"

#include <QObject>
#include <QVariantList>

namespace plugin::modeling {

// Copies faces picked on one part, or every face of it but those, into a new
// part at the picked part's place; the source part stays as it is.
class ExtractFacesModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(vtl::gui::FaceSelectionModel* faceSelModel READ getFaceSelModel NOTIFY faceSelModelChanged)
    Q_PROPERTY(bool hasSelectedFaces READ hasSelectedFaces NOTIFY hasSelectedFacesChanged)
    Q_PROPERTY(bool sewFaces READ getSewFaces WRITE setSewFaces NOTIFY sewFacesChanged)
public:
    explicit ExtractFacesModel(QObject* parent = nullptr);

    vtl::gui::FaceSelectionModel* getFaceSelModel() { return &faceSelection; }
    bool hasSelectedFaces() const { return faceSelection.getFaceNumber() != 0; }
    bool getSewFaces() const { return sewFaces; }
    void setSewFaces(bool sew);

    // The new part's id; 0 when nothing was created.
    Q_INVOKABLE unsigned extractFaces();
    Q_INVOKABLE unsigned extractRemainingFaces();

signals:
    void faceSelModelChanged();
    void hasSelectedFacesChanged();
    void sewFacesChanged();

private:
    vtl::gui::FaceSelectionModel faceSelection;
    bool sewFaces = true;
};

}  // namespace plugin::modeling
