// The 3D view: the embedded GLB, drawn only when something changed, so that a page at rest
// costs nothing and a screenshot shows a finished frame.

import {
  AmbientLight, Box3, Color, DirectionalLight, HemisphereLight, MeshStandardMaterial, PerspectiveCamera,
  Scene, Sphere, Vector3, WebGLRenderer,
} from "three";
import { GLTFLoader } from "three/examples/jsm/loaders/GLTFLoader.js";
import { OrbitControls } from "three/examples/jsm/controls/OrbitControls.js";

const THE_HIGHLIGHT = new MeshStandardMaterial({ color: 0xff8800, emissive: 0x663300, roughness: 0.5 });

// Parses a GLB held in memory.
export function parseGlb(theBytes) {
  return new Promise((theResolve, theReject) => {
    new GLTFLoader().parse(theBytes.buffer.slice(theBytes.byteOffset, theBytes.byteOffset + theBytes.byteLength), "",
      theResolve, theReject);
  });
}

export class SceneView {
  // @param theCanvas  the canvas to draw into
  // @param theGltf    what GLTFLoader made of the GLB
  constructor(theCanvas, theGltf) {
    this.myCanvas = theCanvas;
    this.myRenderer = new WebGLRenderer({ canvas: theCanvas, antialias: true, preserveDrawingBuffer: true });
    this.myRenderer.setPixelRatio(window.devicePixelRatio || 1);
    this.myScene = new Scene();
    this.myScene.background = new Color(0xf2f3f5);
    this.myCamera = new PerspectiveCamera(40, 1, 0.001, 1000);
    this.myScene.add(new HemisphereLight(0xffffff, 0x8a8f99, 1.6), new AmbientLight(0xffffff, 0.4));
    const aKey = new DirectionalLight(0xffffff, 1.8);
    aKey.position.set(0.5, 1.0, 0.8);
    this.myCamera.add(aKey);
    this.myScene.add(this.myCamera);
    this.myRoot = theGltf.scene;
    this.myScene.add(this.myRoot);
    this.myNodes = new Map();
    this.myRoot.traverse((theObject) => {
      const anAssociation = theGltf.parser.associations.get(theObject);
      if (anAssociation && anAssociation.nodes !== undefined && !this.myNodes.has(anAssociation.nodes)) {
        this.myNodes.set(anAssociation.nodes, theObject);
      }
      if (theObject.isMesh) {
        theObject.userData.quorinxdeMaterial = theObject.material;
      }
    });
    this.myControls = new OrbitControls(this.myCamera, theCanvas);
    this.myControls.addEventListener("change", () => this.render());
    // A lost context (the GPU process restarted) comes back empty: three.js restores its
    // state, and the view draws its frame again.
    theCanvas.addEventListener("webglcontextlost", () => { document.body.dataset.drawn = "0"; });
    theCanvas.addEventListener("webglcontextrestored", () => this.render());
    new ResizeObserver(() => this.resize()).observe(theCanvas);
    this.resize();
  }

  // The object of a glTF node index; undefined when the scene has none.
  node(theIndex) {
    return this.myNodes.get(theIndex);
  }

  resize() {
    const aWidth = Math.max(1, this.myCanvas.clientWidth);
    const aHeight = Math.max(1, this.myCanvas.clientHeight);
    this.myRenderer.setSize(aWidth, aHeight, false);
    this.myCamera.aspect = aWidth / aHeight;
    this.myCamera.updateProjectionMatrix();
    this.render();
  }

  // The bounds of what is drawn; of the whole model when nothing is.
  shownBounds() {
    this.myRoot.updateMatrixWorld(true);
    const aBounds = new Box3();
    const aPart = new Box3();
    const aVisit = (theObject) => {
      if (!theObject.visible) {
        return;
      }
      if (theObject.isMesh) {
        if (theObject.geometry.boundingBox === null) {
          theObject.geometry.computeBoundingBox();
        }
        aBounds.union(aPart.copy(theObject.geometry.boundingBox).applyMatrix4(theObject.matrixWorld));
      }
      theObject.children.forEach(aVisit);
    };
    aVisit(this.myRoot);
    return aBounds.isEmpty() ? new Box3().setFromObject(this.myRoot) : aBounds;
  }

  // Looks at what is drawn from above, in front and to the side, from where it just fills
  // the view.
  fit() {
    const aBox = this.shownBounds();
    const aSphere = aBox.isEmpty() ? new Sphere(new Vector3(), 1) : aBox.getBoundingSphere(new Sphere());
    const aRadius = Math.max(aSphere.radius, 1e-6);
    const aFov = (this.myCamera.fov * Math.PI) / 180;
    const aDistance = (aRadius / Math.sin(Math.min(aFov, aFov * this.myCamera.aspect) / 2)) * 1.05;
    const aDirection = new Vector3(1.0, 0.9, 1.4).normalize();
    this.myCamera.position.copy(aSphere.center).addScaledVector(aDirection, aDistance);
    this.myCamera.near = aDistance / 100;
    this.myCamera.far = aDistance * 100;
    this.myCamera.updateProjectionMatrix();
    this.myControls.target.copy(aSphere.center);
    this.myControls.update();
    this.render();
  }

  // Draws the meshes under the given objects in the highlight colour, the others as they are.
  highlight(theObjects) {
    const aLit = new Set();
    theObjects.forEach((theObject) => theObject.traverse((theMesh) => aLit.add(theMesh)));
    this.myRoot.traverse((theMesh) => {
      if (theMesh.isMesh) {
        theMesh.material = aLit.has(theMesh) ? THE_HIGHLIGHT : theMesh.userData.quorinxdeMaterial;
      }
    });
    this.render();
  }

  // Draws a frame; the page's data-drawn tells whether the canvas holds one.
  render() {
    this.myRenderer.render(this.myScene, this.myCamera);
    document.body.dataset.drawn = this.myRenderer.getContext().isContextLost() ? "0" : "1";
  }
}
