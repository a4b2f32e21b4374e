#version 330 core
// Lines drawn on the faces they lie on (preview curves): each point is moved
// towards the eye by a small share of its distance, so that the line wins
// the depth test against its face. A material's depth bias cannot do this:
// the polygon offset moves filled triangles only, never line primitives.
// The share keeps pace with the depth error of a face seen at a slant, which
// grows with the distance as a pixel does; the point stays on its pixel, as
// it moves along its line of sight (along the view axis in a parallel view).
in vec4 vertex;
uniform mat4 worldView;
uniform mat4 projection;
const float lift = 0.003;
void main()
{
    vec4 eye = worldView * vertex;
    if (projection[3][3] == 1.0)
        eye.z *= 1.0 - lift;
    else
        eye.xyz *= 1.0 - lift;
    gl_Position = projection * eye;
}
