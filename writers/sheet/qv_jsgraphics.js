// Drawing library of the HTML output: page shapes as SVG inside the page box that holds the
// calling script. Every call only collects; paint() adds what was collected to that box as
// one SVG layer (above the page picture, below the text blocks that follow the script).
// Coordinates are page points, the box's CSS pixels. Values are taken as numbers only.
function jsGraphics() {
  this.colour = "#000000";
  this.stroke = 1;
  this.pending = [];
}

jsGraphics.prototype.setColor = function (colour) {
  this.colour = /^#[0-9a-fA-F]{6}$/.test(colour) ? colour : "#000000";
};

jsGraphics.prototype.setStroke = function (width) {
  var w = Number(width);
  this.stroke = isFinite(w) && w > 0 ? w : 1;
};

jsGraphics.prototype.shape = function (name, attributes) {
  this.pending.push({ name: name, attributes: attributes });
};

jsGraphics.prototype.fillRect = function (x, y, w, h) {
  this.shape("rect", { x: Number(x), y: Number(y), width: Math.max(0, Number(w)),
                       height: Math.max(0, Number(h)), fill: this.colour });
};

jsGraphics.prototype.drawLine = function (x1, y1, x2, y2) {
  this.shape("line", { x1: Number(x1), y1: Number(y1), x2: Number(x2), y2: Number(y2),
                       stroke: this.colour, "stroke-width": this.stroke });
};

jsGraphics.prototype.fillPolygon = function (xs, ys) {
  var points = [];
  for (var i = 0; i < xs.length && i < ys.length; i++) {
    points.push(Number(xs[i]) + "," + Number(ys[i]));
  }
  this.shape("polygon", { points: points.join(" "), fill: this.colour });
};

jsGraphics.prototype.paint = function () {
  var script = document.currentScript;
  var box = script ? script.parentNode : document.body;
  if (!box || this.pending.length === 0) {
    this.pending = [];
    return;
  }
  var ns = "http://www.w3.org/2000/svg";
  var layer = box.querySelector(":scope > svg.qv-shapes");
  if (!layer) {
    layer = document.createElementNS(ns, "svg");
    layer.setAttribute("class", "qv-shapes");
    layer.setAttribute("style",
        "position:absolute;left:0;top:0;width:100%;height:100%;overflow:visible;pointer-events:none");
    box.appendChild(layer);
  }
  for (var i = 0; i < this.pending.length; i++) {
    var element = document.createElementNS(ns, this.pending[i].name);
    var attributes = this.pending[i].attributes;
    for (var key in attributes) {
      element.setAttribute(key, String(attributes[key]));
    }
    layer.appendChild(element);
  }
  this.pending = [];
};
